// A caught script exception, as its message describes it.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8EXCEPTIONIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8EXCEPTIONIMPL_H_

#include <v8-context.h>
#include <v8-exception.h>

#include "include/cef_v8.h"

namespace tav::cef {

class V8ExceptionImpl : public CefV8Exception {
 public:
  // What |try_catch| caught; renderer thread, inside a handle scope.
  static CefRefPtr<V8ExceptionImpl> From(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                         const v8::TryCatch& try_catch);

  CefString GetMessage() override { return message_; }
  CefString GetSourceLine() override { return source_line_; }
  CefString GetScriptResourceName() override { return script_; }
  int GetLineNumber() override { return line_; }
  int GetStartPosition() override { return start_position_; }
  int GetEndPosition() override { return end_position_; }
  int GetStartColumn() override { return start_column_; }
  int GetEndColumn() override { return end_column_; }

 private:
  CefString message_;
  CefString source_line_;
  CefString script_;
  int line_ = 0;
  int start_position_ = 0;
  int end_position_ = 0;
  int start_column_ = 0;
  int end_column_ = 0;

  IMPLEMENT_REFCOUNTING(V8ExceptionImpl);
};

// The UTF-16 text of a V8 value's string form ("" when it has none); in a handle scope.
CefString ToCefString(v8::Isolate* isolate, v8::Local<v8::Value> value);
// A V8 string of |text|; in a handle scope.
v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8EXCEPTIONIMPL_H_
