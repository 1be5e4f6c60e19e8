/*
 * Converts between V8 values and API value objects and carries out the API's operations on them.
 * From copies primitives and dates out of V8 and keeps a handle and a context for objects; ToV8
 * goes the other way. Calls that work on a held object first pass UsableObject, and the property
 * calls then open an ObjectScope, whose Settle stores what was thrown as the value's exception.
 * Function calls set up their own scopes, since they may run in another context than the
 * function's. The Create functions at the end need only the renderer thread for primitives, but a
 * current context for objects.
 */
#include "src/runtime/V8ValueImpl.h"

#include <v8-container.h>
#include <v8-date.h>
#include <v8-external.h>
#include <v8-function.h>
#include <v8-primitive.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "src/api/misuse.h"
#include "src/runtime/ContextState.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ContextImpl.h"
#include "src/runtime/V8ExceptionImpl.h"
#include "src/runtime/handler_calls.h"

namespace tav::cef {
namespace {

typedef V8ValueImpl::Kind Kind;

// The context objects are made in: the current one, whose handle scope the caller opens.
ContextState* CreationState(const char* call) {
  RenderProcess* process = RenderProcess::Require(call);
  if (!process) return nullptr;
  ContextState* state = process->CurrentState();
  if (!state) Misuse(call, "needs a current context (inside a callback, or after Enter)");
  return state;
}

V8ValueImpl* Impl(const CefRefPtr<CefV8Value>& value) {
  return static_cast<V8ValueImpl*>(value.get());
}

}  // namespace

// A given |current| is taken as an object's context without asking V8; with null, the context the
// object was created in decides. The caller holds a handle scope.
CefRefPtr<V8ValueImpl> V8ValueImpl::From(v8::Local<v8::Value> value, ContextState* current) {
  if (value.IsEmpty() || value->IsUndefined()) return new V8ValueImpl(Kind::kUndefined);
  // No primitive is an object, so objects (the receiver and the callbacks of most calls) skip
  // the primitives' tests; of them only dates are kept by value.
  if (!value->IsObject()) {
    if (value->IsNull()) return new V8ValueImpl(Kind::kNull);
    if (value->IsBoolean()) return new V8ValueImpl(Kind::kBool, value->IsTrue() ? 1 : 0);
    // Small non-negative numbers pass both integer tests, so the order picks the kind: 5 becomes
    // kInt, 3000000000 becomes kUInt and 1.5 becomes kDouble.
    if (value->IsInt32()) return new V8ValueImpl(Kind::kInt, value.As<v8::Int32>()->Value());
    if (value->IsUint32()) return new V8ValueImpl(Kind::kUInt, value.As<v8::Uint32>()->Value());
    if (value->IsNumber()) return new V8ValueImpl(Kind::kDouble, value.As<v8::Number>()->Value());
    if (value->IsString()) return new V8ValueImpl(ToCefString(v8::Isolate::GetCurrent(), value));
    return new V8ValueImpl(Kind::kInvalid);  // symbols, big integers
  }
  // Only the time in milliseconds is kept, NaN for an invalid date. The Date object's identity is
  // lost: ToV8 makes a new one.
  if (value->IsDate()) return new V8ValueImpl(Kind::kDate, value.As<v8::Date>()->ValueOf());

  v8::Local<v8::Object> object = value.As<v8::Object>();
  ContextState* state = current;
  v8::Local<v8::Context> creation;
  if (!state && object->GetCreationContext().ToLocal(&creation)) {
    state = ContextState::From(creation);
  }
  // An object whose context can't be found, or has no ContextState, can't be tied to a lifetime
  // and so becomes invalid.
  if (!state) return new V8ValueImpl(Kind::kInvalid);
  const Kind kind = object->IsFunction() ? Kind::kFunction
                    : object->IsArray()  ? Kind::kArray
                                         : Kind::kObject;
  return new V8ValueImpl(kind, object, state);
}

// Needs an open handle scope and a non-null |value|. A held object comes back as the same V8
// object, while primitives and dates are made anew. An invalid value turns into undefined, so
// callers that must refuse one test IsValid first.
v8::Local<v8::Value> V8ValueImpl::ToV8(v8::Isolate* isolate, CefV8Value* value) {
  auto* impl = static_cast<V8ValueImpl*>(value);
  switch (impl->kind_) {
    case Kind::kUndefined:
      return v8::Undefined(isolate);
    case Kind::kNull:
      return v8::Null(isolate);
    case Kind::kBool:
      return v8::Boolean::New(isolate, impl->number_ != 0);
    case Kind::kInt:
      return v8::Integer::New(isolate, static_cast<int32_t>(impl->number_));
    case Kind::kUInt:
      return v8::Integer::NewFromUnsigned(isolate, static_cast<uint32_t>(impl->number_));
    case Kind::kDouble:
      return v8::Number::New(isolate, impl->number_);
    case Kind::kDate: {
      const v8::Local<v8::Context> context = isolate->GetCurrentContext();
      v8::Local<v8::Value> date;
      // V8 makes a date inside a context; with none current the result is undefined.
      if (context.IsEmpty() || !v8::Date::New(context, impl->number_).ToLocal(&date)) {
        return v8::Undefined(isolate);
      }
      return date;
    }
    case Kind::kString:
      return ToV8String(isolate, impl->string_);
    case Kind::kInvalid:
      return v8::Undefined(isolate);
    // Objects, arrays and functions: the kinds that hold a handle.
    default:
      return impl->Held();
  }
}

bool V8ValueImpl::IsValid() {
  RenderProcess* process = RenderProcess::Current();
  if (!process || kind_ == Kind::kInvalid) return false;
  // Primitives and dates depend on no context, so they stay valid while any render process runs,
  // even a later one than they were made in.
  if (!HoldsObject()) return true;
  return context_->isolate() == process->isolate() && !context_->released();
}

bool V8ValueImpl::Is(const char* call, bool answer) {
  // Require comes first, so it runs even when |answer| is false.
  return RenderProcess::Require(call) && answer;
}

bool V8ValueImpl::UsableObject(const char* call, bool needs_current_context) {
  RenderProcess* process = RenderProcess::Require(call);
  if (!process) return false;
  // The order matters: IsValid reads the held context only for object kinds, and its false can
  // mean a released context only once the process and the kind have been checked.
  if (!HoldsObject()) return Misuse(call, "only for an object value");
  if (!IsValid()) return Misuse(call, "the value's context was released");
  if (needs_current_context && !process->CurrentState()) {
    return Misuse(call, "needs a current context (inside a callback, or after Enter)");
  }
  return true;
}

bool V8ValueImpl::IsSame(CefRefPtr<CefV8Value> that) {
  if (!RenderProcess::Require("CefV8Value::IsSame")) return false;
  V8ValueImpl* other = Impl(that);
  // Kinds must match before contents count, so CreateInt(5) and CreateUInt(5) are not the same.
  if (!other || !IsValid() || !other->IsValid() || kind_ != other->kind_) return false;
  switch (kind_) {
    case Kind::kUndefined:
    case Kind::kNull:
      return true;
    // 1000 and 1999 ms both fall in second 1 and are the same. Flooring puts -1 ms in second -1,
    // apart from 0 ms. An invalid date, being NaN, equals nothing, itself included.
    case Kind::kDate:
      // CEF compares dates in whole seconds.
      return std::floor(number_ / 1000) == std::floor(other->number_ / 1000);
    case Kind::kString:
      return string_ == other->string_;
    // Objects compare by identity: two objects with like contents are different.
    case Kind::kObject:
    case Kind::kArray:
    case Kind::kFunction:
      return value_ == other->value_;
    // The remaining kinds are numeric. A NaN double is not the same as itself.
    default:
      return number_ == other->number_;
  }
}

bool V8ValueImpl::GetBoolValue() {
  return RenderProcess::Require("CefV8Value::GetBoolValue") && kind_ == Kind::kBool && number_ != 0;
}

// Ints and uints share their bits, as CEF keeps them in one union.
int32 V8ValueImpl::GetIntValue() {
  if (!RenderProcess::Require("CefV8Value::GetIntValue")) return 0;
  if (kind_ == Kind::kInt) return static_cast<int32>(number_);
  // 4294967295 reads as -1. The step through uint32 matters, because converting a floating-point
  // number straight to an int32 it doesn't fit is undefined.
  if (kind_ == Kind::kUInt) return static_cast<int32>(static_cast<uint32>(number_));
  return 0;
}

uint32 V8ValueImpl::GetUIntValue() {
  if (!RenderProcess::Require("CefV8Value::GetUIntValue")) return 0;
  // The reverse case: -1 reads as 4294967295, by way of int32 since a negative floating-point
  // number has no defined conversion to uint32.
  if (kind_ == Kind::kInt) return static_cast<uint32>(static_cast<int32>(number_));
  if (kind_ == Kind::kUInt) return static_cast<uint32>(number_);
  return 0;
}

double V8ValueImpl::GetDoubleValue() {
  if (!RenderProcess::Require("CefV8Value::GetDoubleValue")) return 0;
  return IsNumber() ? number_ : 0;
}

CefTime V8ValueImpl::GetDateValue() {
  CefTime time;
  if (!RenderProcess::Require("CefV8Value::GetDateValue")) return time;
  // V8 keeps milliseconds and CefTime takes seconds: 1500 becomes 1.5. An invalid date leaves the
  // default time.
  if (kind_ == Kind::kDate && std::isfinite(number_)) time.SetDoubleT(number_ / 1000.0);
  return time;
}

CefString V8ValueImpl::GetStringValue() {
  if (!RenderProcess::Require("CefV8Value::GetStringValue")) return CefString();
  return kind_ == Kind::kString ? string_ : CefString();
}

bool V8ValueImpl::HasException() {
  return UsableObject("CefV8Value::HasException", false) && exception_ != nullptr;
}

CefRefPtr<CefV8Exception> V8ValueImpl::GetException() {
  return UsableObject("CefV8Value::GetException", false) ? exception_ : nullptr;
}

bool V8ValueImpl::ClearException() {
  if (!UsableObject("CefV8Value::ClearException", false)) return false;
  exception_ = nullptr;
  return true;
}

// What an operation on a held object needs, made in the order it needs it: a handle scope, the
// object, its context entered, and a TryCatch that keeps what the operation throws from the
// caller. Whatever the operation threw, or nothing, becomes the value's exception.
struct V8ValueImpl::ObjectScope {
  explicit ObjectScope(V8ValueImpl* held)
      : value(held),
        isolate(held->context_->isolate()),
        handles(isolate),
        object(held->Held()),
        context(held->context_->context()),
        context_scope(context),
        try_catch(isolate) {}

  // True when the operation threw.
  bool Settle() {
    // Call this once the operation is done and before the scope closes, as From reads the TryCatch
    // and needs live handles. Success clears an older exception, so HasException speaks of the
    // latest settled operation.
    if (!try_catch.HasCaught()) {
      value->exception_ = nullptr;
      return false;
    }
    value->exception_ = V8ExceptionImpl::From(isolate, context, try_catch);
    return true;
  }

  // C++ initializes these in the order declared here, whatever the constructor's list says, and
  // destroys them in reverse. The handle scope must therefore stay above the locals it holds, and
  // |try_catch| below the context scope, so that it goes first.
  V8ValueImpl* const value;
  v8::Isolate* const isolate;
  const v8::HandleScope handles;
  const v8::Local<v8::Object> object;
  const v8::Local<v8::Context> context;
  const v8::Context::Scope context_scope;
  const v8::TryCatch try_catch;
};

bool V8ValueImpl::HasValue(const CefString& key) {
  if (!UsableObject("CefV8Value::HasValue", true)) return false;
  ObjectScope scope(this);
  // The lookup follows the prototype chain and can run script through a proxy, which is how a mere
  // test can throw.
  const v8::Maybe<bool> has = scope.object->Has(scope.context, ToV8String(scope.isolate, key));
  return !scope.Settle() && has.FromMaybe(false);
}

bool V8ValueImpl::HasValue(int index) {
  if (!UsableObject("CefV8Value::HasValue", true)) return false;
  // Refused before the cast below, which would turn -1 into index 4294967295.
  if (index < 0) return Misuse("CefV8Value::HasValue", "the index is negative");
  ObjectScope scope(this);
  const v8::Maybe<bool> has = scope.object->Has(scope.context, static_cast<uint32_t>(index));
  return !scope.Settle() && has.FromMaybe(false);
}

bool V8ValueImpl::DeleteValue(const CefString& key) {
  if (!UsableObject("CefV8Value::DeleteValue", true)) return false;
  ObjectScope scope(this);
  // A property that can't be removed gives false without an exception; deleting an absent one
  // gives true.
  const v8::Maybe<bool> deleted =
      scope.object->Delete(scope.context, ToV8String(scope.isolate, key));
  return !scope.Settle() && deleted.FromMaybe(false);
}

bool V8ValueImpl::DeleteValue(int index) {
  if (!UsableObject("CefV8Value::DeleteValue", true)) return false;
  if (index < 0) return Misuse("CefV8Value::DeleteValue", "the index is negative");
  ObjectScope scope(this);
  const v8::Maybe<bool> deleted = scope.object->Delete(scope.context, static_cast<uint32_t>(index));
  return !scope.Settle() && deleted.FromMaybe(false);
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
  if (!UsableObject("CefV8Value::GetValue", true)) return nullptr;
  ObjectScope scope(this);
  v8::Local<v8::Value> value;
  const bool got = scope.object->Get(scope.context, ToV8String(scope.isolate, key)).ToLocal(&value);
  // Settle stands first so that it runs on success too and clears the old exception. A missing
  // property is no failure: V8 answers undefined, which becomes a kUndefined value, so null means
  // the read failed.
  if (scope.Settle() || !got) return nullptr;
  return From(value, RenderProcess::Current()->CurrentState());
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
  if (!UsableObject("CefV8Value::GetValue", true)) return nullptr;
  // Misuse's result doesn't serve as a pointer, so the comma drops it and returns null.
  if (index < 0) return Misuse("CefV8Value::GetValue", "the index is negative"), nullptr;
  ObjectScope scope(this);
  v8::Local<v8::Value> value;
  const bool got = scope.object->Get(scope.context, static_cast<uint32_t>(index)).ToLocal(&value);
  if (scope.Settle() || !got) return nullptr;
  return From(value, RenderProcess::Current()->CurrentState());
}

// With no attribute a plain assignment, which runs setters (and fails silently on a read-only
// property); with any attribute a definition of an own property, which bypasses them.
bool V8ValueImpl::SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                           PropertyAttribute attribute) {
  if (!UsableObject("CefV8Value::SetValue", true)) return false;
  // Without this test ToV8 would read through a null pointer, or quietly store undefined for an
  // invalid value.
  if (!value || !value->IsValid()) {
    return Misuse("CefV8Value::SetValue", "the value is null or invalid");
  }
  ObjectScope scope(this);
  const v8::Local<v8::String> name = ToV8String(scope.isolate, key);
  const v8::Local<v8::Value> v8_value = ToV8(scope.isolate, value.get());
  // The cast relies on the API and V8 giving the same bits to read-only, don't-enumerate and
  // don't-delete. Redefining a property that doesn't allow it gives false.
  const v8::Maybe<bool> done =
      attribute == V8_PROPERTY_ATTRIBUTE_NONE
          ? scope.object->Set(scope.context, name, v8_value)
          : scope.object->DefineOwnProperty(scope.context, name, v8_value,
                                            static_cast<v8::PropertyAttribute>(attribute));
  return !scope.Settle() && done.FromMaybe(false);
}

bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
  if (!UsableObject("CefV8Value::SetValue", true)) return false;
  if (index < 0) return Misuse("CefV8Value::SetValue", "the index is negative");
  if (!value || !value->IsValid()) {
    return Misuse("CefV8Value::SetValue", "the value is null or invalid");
  }
  ObjectScope scope(this);
  // The indexed form takes no attribute, so it is a plain assignment and may run setters.
  const v8::Maybe<bool> done = scope.object->Set(scope.context, static_cast<uint32_t>(index),
                                                 ToV8(scope.isolate, value.get()));
  return !scope.Settle() && done.FromMaybe(false);
}

// The keys a for-in loop visits (own and inherited enumerable ones, indices first), as strings,
// appended to what |keys| holds.
bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
  if (!UsableObject("CefV8Value::GetKeys", true)) return false;
  ObjectScope scope(this);
  v8::Local<v8::Array> names;
  // For the array [7, 8] this yields "0" and "1"; its length isn't enumerable and symbols are
  // filtered out. A proxy can throw here, in which case |keys| is left untouched.
  if (!scope.object
           ->GetPropertyNames(
               scope.context, v8::KeyCollectionMode::kIncludePrototypes,
               static_cast<v8::PropertyFilter>(v8::ONLY_ENUMERABLE | v8::SKIP_SYMBOLS),
               v8::IndexFilter::kIncludeIndices, v8::KeyConversionMode::kConvertToString)
           .ToLocal(&names)) {
    // Called only to store the exception; the answer is false either way.
    scope.Settle();
    return false;
  }
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> name;
    if (names->Get(scope.context, i).ToLocal(&name)) {
      keys.push_back(ToCefString(scope.isolate, name));
    }
  }
  return !scope.Settle();
}

int V8ValueImpl::GetArrayLength() {
  if (!UsableObject("CefV8Value::GetArrayLength", false)) return 0;
  // Misuse's false becomes a length of 0.
  if (kind_ != Kind::kArray) return Misuse("CefV8Value::GetArrayLength", "only for an array");
  v8::HandleScope scope(context_->isolate());
  return static_cast<int>(Held().As<v8::Array>()->Length());
}

CefString V8ValueImpl::GetFunctionName() {
  if (!UsableObject("CefV8Value::GetFunctionName", false)) return CefString();
  if (kind_ != Kind::kFunction) {
    return Misuse("CefV8Value::GetFunctionName", "only for a function"), CefString();
  }
  v8::Isolate* isolate = context_->isolate();
  v8::HandleScope scope(isolate);
  return ToCefString(isolate, Held().As<v8::Function>()->GetName());
}

CefRefPtr<CefV8Handler> V8ValueImpl::GetFunctionHandler() {
  if (!UsableObject("CefV8Value::GetFunctionHandler", false)) return nullptr;
  if (kind_ != Kind::kFunction) {
    return Misuse("CefV8Value::GetFunctionHandler", "only for a function"), nullptr;
  }
  v8::Isolate* isolate = context_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = context_->context();
  v8::Local<v8::Value> data;
  // CreateFunction stores its FunctionData under this private key. A function written in script
  // has nothing there, reads as undefined and gives null.
  if (!Held()->GetPrivate(context, FunctionDataKey(isolate)).ToLocal(&data) ||
      !data->IsExternal()) {
    return nullptr;
  }
  // The cast is unchecked: whatever is stored under that key as an External must point to a
  // FunctionData.
  return static_cast<FunctionData*>(data.As<v8::External>()->Value())->handler;
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunction(CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) {
  return ExecuteFunctionWithContext(nullptr, object, arguments);
}

// In |context|, or the current one when it is null; on |object|, or the context's global object
// when it is null (strict functions too). Every argument must be a valid value.
CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                              CefRefPtr<CefV8Value> object,
                                                              const CefV8ValueList& arguments) {
  const char* call = "CefV8Value::ExecuteFunction";
  // No current context is demanded yet, because the caller may pass one; that is settled below.
  if (!UsableObject(call, false)) return nullptr;
  if (kind_ != Kind::kFunction) return Misuse(call, "only for a function"), nullptr;
  RenderProcess* process = RenderProcess::Current();
  ContextState* state = nullptr;
  if (context) {
    if (!context->IsValid()) return Misuse(call, "the context is invalid"), nullptr;
    state = static_cast<V8ContextImpl*>(context.get())->state();
  } else {
    state = process->CurrentState();
    if (!state) return Misuse(call, "no context given and none is current"), nullptr;
  }
  if (process->script_forbidden()) {
    return Misuse(call, "script is forbidden while a context is released"), nullptr;
  }
  // HoldsObject refuses primitives and dates as receivers, even valid ones.
  if (object && (!object->IsValid() || !Impl(object)->HoldsObject())) {
    return Misuse(call, "the receiver is no valid object"), nullptr;
  }
  // Checked in full before anything is converted, so a bad argument means the function isn't
  // called at all.
  for (const CefRefPtr<CefV8Value>& argument : arguments) {
    if (!argument || !argument->IsValid()) {
      return Misuse(call, "an argument is null or invalid"), nullptr;
    }
  }
  v8::Isolate* isolate = context_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> v8_context = state->context();
  // Entered before the arguments are converted, because ToV8 makes dates in the current context.
  v8::Context::Scope context_scope(v8_context);
  // Calls with a few arguments, the common ones, take no allocation for them.
  constexpr size_t kInlineArguments = 8;
  v8::Local<v8::Value> inline_argv[kInlineArguments];
  std::vector<v8::Local<v8::Value>> heap_argv;
  v8::Local<v8::Value>* argv = inline_argv;
  // Eight arguments still fit inline; nine go to the vector, which is sized once so that |argv|
  // stays valid.
  if (arguments.size() > kInlineArguments) {
    heap_argv.resize(arguments.size());
    argv = heap_argv.data();
  }
  for (size_t i = 0; i < arguments.size(); ++i) argv[i] = ToV8(isolate, arguments[i].get());
  v8::Local<v8::Value> receiver =
      object ? ToV8(isolate, object.get()) : v8::Local<v8::Value>(v8_context->Global());
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> result;
  if (!Held()
           .As<v8::Function>()
           ->Call(v8_context, receiver, static_cast<int>(arguments.size()), argv)
           .ToLocal(&result)) {
    // The exception is stored on the function's value, not on the receiver. A function that
    // returns undefined yields a kUndefined value, so null tells of failure.
    exception_ = V8ExceptionImpl::From(isolate, v8_context, try_catch);
    return nullptr;
  }
  exception_ = nullptr;
  // The result is tied to the context the call ran in, which may differ from the function's own.
  return From(result, state);
}

}  // namespace tav::cef

namespace {

using tav::cef::V8ValueImpl;
typedef V8ValueImpl::Kind Kind;

// Primitives need only the renderer thread.
CefRefPtr<CefV8Value> Primitive(const char* call, CefRefPtr<V8ValueImpl> value) {
  // The value has already been built when this check runs; if it fails, the reference drops it.
  if (!tav::cef::RenderProcess::Require(call)) return nullptr;
  return value;
}

}  // namespace

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  return Primitive("CefV8Value::CreateUndefined", new V8ValueImpl(Kind::kUndefined));
}

CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  return Primitive("CefV8Value::CreateNull", new V8ValueImpl(Kind::kNull));
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  return Primitive("CefV8Value::CreateBool", new V8ValueImpl(Kind::kBool, value ? 1 : 0));
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32 value) {
  return Primitive("CefV8Value::CreateInt", new V8ValueImpl(Kind::kInt, value));
}

CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32 value) {
  return Primitive("CefV8Value::CreateUInt", new V8ValueImpl(Kind::kUInt, value));
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return Primitive("CefV8Value::CreateDouble", new V8ValueImpl(Kind::kDouble, value));
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return Primitive("CefV8Value::CreateString", new V8ValueImpl(value));
}

CefRefPtr<CefV8Value> CefV8Value::CreateDate(const CefTime& date) {
  // CefTime gives seconds and the value keeps milliseconds: 1.5 becomes 1500.
  return Primitive("CefV8Value::CreateDate",
                   new V8ValueImpl(Kind::kDate, date.GetDoubleT() * 1000));
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(CefRefPtr<CefV8Accessor> accessor,
                                               CefRefPtr<CefV8Interceptor> interceptor) {
  tav::cef::ContextState* state = tav::cef::CreationState("CefV8Value::CreateObject");
  if (!state) return nullptr;
  if (accessor || interceptor) {
    tav::cef::Misuse("CefV8Value::CreateObject", "this layer has no accessors or interceptors");
    return nullptr;
  }
  v8::HandleScope scope(state->isolate());
  // V8 makes the object in the current context, which CreationState has just found to exist, so
  // none is entered here.
  return V8ValueImpl::From(v8::Object::New(state->isolate()), state);
}

CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  tav::cef::ContextState* state = tav::cef::CreationState("CefV8Value::CreateArray");
  if (!state) return nullptr;
  v8::HandleScope scope(state->isolate());
  // A negative length makes an empty array.
  return V8ValueImpl::From(v8::Array::New(state->isolate(), length < 0 ? 0 : length), state);
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name,
                                                 CefRefPtr<CefV8Handler> handler) {
  tav::cef::ContextState* state = tav::cef::CreationState("CefV8Value::CreateFunction");
  if (!state) return nullptr;
  if (!handler) {
    tav::cef::Misuse("CefV8Value::CreateFunction", "the handler is null");
    return nullptr;
  }
  v8::Isolate* isolate = state->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = state->context();
  // The External made from this pointer below keeps nothing alive, so the FunctionData must last
  // as long as script can call the function.
  tav::cef::FunctionData* data = state->AddFunction(handler, name);
  v8::Local<v8::Function> function;
  // The data goes in twice: here for CallFunctionData to receive on each call, and below as a
  // private property for GetFunctionHandler to find. kAllow lets script use the function with new.
  if (!v8::Function::New(context, &tav::cef::CallFunctionData, v8::External::New(isolate, data), 0,
                         v8::ConstructorBehavior::kAllow)
           .ToLocal(&function)) {
    return nullptr;
  }
  function->SetName(tav::cef::ToV8String(isolate, name));
  // Script can't see a private property, so it can neither read nor replace the pointer. Check
  // ends the process if the property can't be set.
  function
      ->SetPrivate(context, tav::cef::FunctionDataKey(isolate), v8::External::New(isolate, data))
      .Check();
  return V8ValueImpl::From(function, state);
}
