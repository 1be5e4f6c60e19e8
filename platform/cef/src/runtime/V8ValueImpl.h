// A script value, typed once when it is wrapped, as CEF types it: undefined, null, bool, int
// (a 32-bit signed integer), uint (an unsigned one that is no int), double, date and string are
// kept by value; objects (arrays and functions among them) through a handle into the context
// that was current when they were wrapped, which binds them to the renderer thread. Symbols and
// big integers are invalid values.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_

#include <v8-exception.h>
#include <v8-local-handle.h>
#include <v8-persistent-handle.h>
#include <v8-value.h>

#include <utility>

#include "include/cef_v8.h"
#include "src/runtime/ContextState.h"
#include "src/runtime/RendererThread.h"

namespace tav::cef {

class V8ValueImpl : public CefV8Value, private RendererBound {
 public:
  enum class Kind {
    kInvalid,
    kUndefined,
    kNull,
    kBool,
    kInt,
    kUInt,
    kDouble,
    kDate,  // milliseconds since the epoch, as script dates count them
    kString,
    kObject,
    kArray,
    kFunction,
  };

  explicit V8ValueImpl(Kind kind) : RendererBound(nullptr), kind_(kind) {}
  V8ValueImpl(Kind kind, double number) : RendererBound(nullptr), kind_(kind), number_(number) {}
  explicit V8ValueImpl(const CefString& text)
      : RendererBound(nullptr), kind_(Kind::kString), string_(text) {}
  explicit V8ValueImpl(CefString&& text)
      : RendererBound(nullptr), kind_(Kind::kString), string_(std::move(text)) {}
  // Renderer thread, inside a handle scope.
  V8ValueImpl(Kind kind, v8::Local<v8::Object> object, ContextState* context)
      : RendererBound(context->renderer_thread()),
        kind_(kind),
        context_(context),
        value_(context->isolate(), object) {}

  // Renderer thread, inside a handle scope: the value for |value|, typed as CEF types it. An
  // object belongs to |current| (the context current now); without one, to the context it was
  // made in.
  static CefRefPtr<V8ValueImpl> From(v8::Local<v8::Value> value, ContextState* current);
  // The V8 form of a valid value, for the isolate of the renderer thread; needs a handle scope
  // and, for a date, a current context.
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, CefV8Value* value);

  Kind kind() const { return kind_; }

  void AddRef() const override { RendererBound::AddRef(); }
  bool Release() const override { return RendererBound::Release(); }
  bool HasOneRef() const override { return RendererBound::HasOneRef(); }

  bool IsValid() override;
  bool IsUndefined() override { return Is("CefV8Value::IsUndefined", kind_ == Kind::kUndefined); }
  bool IsNull() override { return Is("CefV8Value::IsNull", kind_ == Kind::kNull); }
  bool IsBool() override { return Is("CefV8Value::IsBool", kind_ == Kind::kBool); }
  bool IsInt() override { return Is("CefV8Value::IsInt", IsInteger()); }
  bool IsUInt() override { return Is("CefV8Value::IsUInt", IsInteger()); }
  bool IsDouble() override { return Is("CefV8Value::IsDouble", IsNumber()); }
  bool IsDate() override { return Is("CefV8Value::IsDate", kind_ == Kind::kDate); }
  bool IsString() override { return Is("CefV8Value::IsString", kind_ == Kind::kString); }
  bool IsObject() override { return Is("CefV8Value::IsObject", HoldsObject()); }
  bool IsArray() override { return Is("CefV8Value::IsArray", kind_ == Kind::kArray); }
  bool IsFunction() override { return Is("CefV8Value::IsFunction", kind_ == Kind::kFunction); }
  bool IsSame(CefRefPtr<CefV8Value> that) override;

  bool GetBoolValue() override;
  int32 GetIntValue() override;
  uint32 GetUIntValue() override;
  double GetDoubleValue() override;
  CefTime GetDateValue() override;
  CefString GetStringValue() override;

  bool HasException() override;
  CefRefPtr<CefV8Exception> GetException() override;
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

  bool IsInteger() const { return kind_ == Kind::kInt || kind_ == Kind::kUInt; }
  bool IsNumber() const { return IsInteger() || kind_ == Kind::kDouble; }
  bool HoldsObject() const {
    return kind_ == Kind::kObject || kind_ == Kind::kArray || kind_ == Kind::kFunction;
  }
  // |answer| when the caller is on the renderer thread; a misuse (false) elsewhere.
  bool Is(const char* call, bool answer);
  // The checks of every operation on an object: renderer thread, a live object, and (for the
  // property operations) a current context. False after reporting the misuse.
  bool UsableObject(const char* call, bool needs_current_context);
  // The held object; needs a handle scope.
  v8::Local<v8::Object> Held() const { return value_.Get(context_->isolate()); }
  void DisposeHandles() override { value_.Reset(); }

  const Kind kind_;
  const double number_ = 0;  // bool (0 or 1), int, uint, double and date values
  const CefString string_;
  // Objects only; the handle goes before its context does.
  const scoped_refptr<ContextState> context_;
  v8::Global<v8::Object> value_;
  // What the last property operation or call on this value threw; the next one that throws
  // nothing clears it.
  CefRefPtr<CefV8Exception> exception_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8VALUEIMPL_H_
