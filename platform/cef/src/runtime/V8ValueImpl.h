// A script value. Primitives are kept by value; objects (arrays, functions, dates and the rest)
// through a handle into their context.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_

#include <v8-exception.h>
#include <v8-local-handle.h>
#include <v8-value.h>

#include "include/cef_v8.h"
#include "src/runtime/V8Handle.h"

namespace tav::cef {

class V8ValueImpl : public CefV8Value {
 public:
  enum class Kind {
    kUndefined,
    kNull,
    kBool,
    kInt,
    kUInt,
    kDouble,
    kString,
    kObject,
    kArray,
    kFunction,
    kDate,
    kOther,  // symbols and big integers: valid, but none of the types the API names
  };

  explicit V8ValueImpl(Kind kind) : kind_(kind) {}
  V8ValueImpl(Kind kind, double number) : kind_(kind), number_(number) {}
  explicit V8ValueImpl(const CefString& text) : kind_(Kind::kString), string_(text) {}
  V8ValueImpl(Kind kind, scoped_refptr<V8Handle> handle)
      : kind_(kind), handle_(std::move(handle)) {}

  // Renderer thread, inside a handle scope: the value for |value|, classified as the API sees it.
  // An object belongs to its creation context, anything else to |current| when it needs one.
  static CefRefPtr<V8ValueImpl> From(v8::Local<v8::Value> value, ContextState* current);
  // The V8 form, for the isolate of the renderer thread; needs a handle scope.
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, CefV8Value* value);

  Kind kind() const { return kind_; }

  bool IsValid() override;
  bool IsUndefined() override { return kind_ == Kind::kUndefined; }
  bool IsNull() override { return kind_ == Kind::kNull; }
  bool IsBool() override { return kind_ == Kind::kBool; }
  bool IsInt() override { return kind_ == Kind::kInt || kind_ == Kind::kUInt; }
  bool IsUInt() override;
  bool IsDouble() override { return IsInt() || kind_ == Kind::kDouble; }
  bool IsDate() override { return kind_ == Kind::kDate; }
  bool IsString() override { return kind_ == Kind::kString; }
  bool IsObject() override {
    return kind_ == Kind::kObject || kind_ == Kind::kArray || kind_ == Kind::kFunction;
  }
  bool IsArray() override { return kind_ == Kind::kArray; }
  bool IsFunction() override { return kind_ == Kind::kFunction; }
  bool IsSame(CefRefPtr<CefV8Value> that) override;

  bool GetBoolValue() override { return kind_ == Kind::kBool && number_ != 0; }
  int32 GetIntValue() override;
  uint32 GetUIntValue() override;
  double GetDoubleValue() override { return IsDouble() ? number_ : 0; }
  CefTime GetDateValue() override;
  CefString GetStringValue() override { return kind_ == Kind::kString ? string_ : CefString(); }

  bool HasException() override { return exception_ != nullptr; }
  CefRefPtr<CefV8Exception> GetException() override { return exception_; }
  bool ClearException() override;

  bool HasValue(const CefString& key) override;
  bool HasValue(int index) override;
  bool DeleteValue(const CefString& key) override;
  bool DeleteValue(int index) override;
  CefRefPtr<CefV8Value> GetValue(const CefString& key) override;
  CefRefPtr<CefV8Value> GetValue(int index) override;
  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                PropertyAttribute attribute) override;
  bool SetValue(int index, CefRefPtr<CefV8Value> value) override;
  bool GetKeys(std::vector<CefString>& keys) override;

  int GetArrayLength() override;

  CefString GetFunctionName() override;
  CefRefPtr<CefV8Handler> GetFunctionHandler() override;
  CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object,
                                        const CefV8ValueList& arguments) override;
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                   CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) override;

 private:
  // The object and its context when this value is a usable object; needs a handle scope.
  bool GetObject(v8::Local<v8::Object>* object, v8::Local<v8::Context>* context);
  void KeepException(v8::Local<v8::Context> context, const v8::TryCatch& try_catch);

  const Kind kind_;
  const double number_ = 0;  // bool (0 or 1), int, uint and double values
  const CefString string_;
  const scoped_refptr<V8Handle> handle_;  // objects, dates and other non-primitives
  CefRefPtr<CefV8Exception> exception_;

  IMPLEMENT_REFCOUNTING(V8ValueImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_
