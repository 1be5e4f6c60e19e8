// A script value. Primitives are kept by value and go wherever they are released; objects
// (arrays, functions, dates and the rest) through a handle into their context, which binds them
// to the renderer thread.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_

#include <v8-exception.h>
#include <v8-local-handle.h>
#include <v8-persistent-handle.h>
#include <v8-value.h>

#include "include/cef_v8.h"
#include "src/runtime/ContextState.h"
#include "src/runtime/RendererThread.h"

namespace tav::cef {

class V8ValueImpl : public CefV8Value, private RendererBound {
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

  explicit V8ValueImpl(Kind kind) : RendererBound(nullptr), kind_(kind) {}
  V8ValueImpl(Kind kind, double number) : RendererBound(nullptr), kind_(kind), number_(number) {}
  explicit V8ValueImpl(const CefString& text)
      : RendererBound(nullptr), kind_(Kind::kString), string_(text) {}
  // Renderer thread, inside a handle scope.
  V8ValueImpl(Kind kind, v8::Local<v8::Value> value, ContextState* context)
      : RendererBound(context->renderer_thread()),
        kind_(kind),
        context_(context),
        value_(context->isolate(), value) {}

  // Renderer thread, inside a handle scope: the value for |value|, classified as the API sees it.
  // An object belongs to its creation context, anything else to |current| when it needs one.
  static CefRefPtr<V8ValueImpl> From(v8::Local<v8::Value> value, ContextState* current);
  // The V8 form, for the isolate of the renderer thread; needs a handle scope.
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, CefV8Value* value);

  Kind kind() const { return kind_; }

  void AddRef() const override { RendererBound::AddRef(); }
  bool Release() const override { return RendererBound::Release(); }
  bool HasOneRef() const override { return RendererBound::HasOneRef(); }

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
  struct ObjectScope;

  static CefRefPtr<V8ValueImpl> FromObject(v8::Local<v8::Object> object, ContextState* current);
  bool HoldsObject() const { return context_ != nullptr; }
  // The held value; needs a handle scope.
  v8::Local<v8::Value> Held() const { return value_.Get(context_->isolate()); }
  void DisposeHandles() override { value_.Reset(); }

  const Kind kind_;
  const double number_ = 0;  // bool (0 or 1), int, uint and double values
  const CefString string_;
  // Objects, dates and other non-primitives; the handle goes before its context does.
  const scoped_refptr<ContextState> context_;
  v8::Global<v8::Value> value_;
  CefRefPtr<CefV8Exception> exception_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_
