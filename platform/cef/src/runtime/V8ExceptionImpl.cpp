/*
 * Copies what a V8 TryCatch caught into plain strings and numbers, so the resulting exception
 * object holds no V8 handle and can be read after the handle scope has closed. The two string
 * converters carry text between V8 and the API as UTF-16, and the context and value code uses them
 * too.
 */
#include "src/runtime/V8ExceptionImpl.h"

#include <v8-isolate.h>
#include <v8-message.h>
#include <v8-primitive.h>

#include <string>
#include <utility>

namespace tav::cef {

CefString ToCefString(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty()) return CefString();
  v8::Local<v8::String> text;
  if (value->IsString()) {
    text = value.As<v8::String>();
  } else {
    // Converting a non-string may run script, such as its toString method, so it needs a current
    // context. Whatever that throws stays in the local TryCatch and the text is empty.
    if (isolate->GetCurrentContext().IsEmpty()) return CefString();
    v8::TryCatch ignored(isolate);
    if (!value->ToString(isolate->GetCurrentContext()).ToLocal(&text)) return CefString();
  }
  // Length counts UTF-16 units, so a character outside the basic plane takes two. The buffer has
  // room for exactly these, hence no terminator is written.
  std::u16string units(static_cast<size_t>(text->Length()), u'\0');
  text->Write(isolate, reinterpret_cast<uint16_t*>(units.data()), 0, text->Length(),
              v8::String::NO_NULL_TERMINATION);
  return CefString(std::move(units));
}

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text) {
  return v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(text.c_str()),
                                    v8::NewStringType::kNormal, static_cast<int>(text.length()))
      .ToLocalChecked();
}

CefRefPtr<V8ExceptionImpl> V8ExceptionImpl::From(v8::Isolate* isolate,
                                                 v8::Local<v8::Context> context,
                                                 const v8::TryCatch& try_catch) {
  CefRefPtr<V8ExceptionImpl> exception = new V8ExceptionImpl();
  v8::Local<v8::Message> message = try_catch.Message();
  // Without a message only the thrown value's text is known; the line, positions and columns stay
  // 0.
  if (message.IsEmpty()) {
    exception->message_ = ToCefString(isolate, try_catch.Exception());
    return exception;
  }
  exception->message_ = ToCefString(isolate, message->Get());
  v8::Local<v8::String> source_line;
  if (message->GetSourceLine(context).ToLocal(&source_line)) {
    exception->source_line_ = ToCefString(isolate, source_line);
  }
  v8::Local<v8::Value> script = message->GetScriptResourceName();
  if (!script.IsEmpty() && script->IsString()) exception->script_ = ToCefString(isolate, script);
  exception->line_ = message->GetLineNumber(context).FromMaybe(0);
  exception->start_position_ = message->GetStartPosition();
  exception->end_position_ = message->GetEndPosition();
  exception->start_column_ = message->GetStartColumn(context).FromMaybe(0);
  exception->end_column_ = message->GetEndColumn(context).FromMaybe(0);
  return exception;
}

}  // namespace tav::cef
