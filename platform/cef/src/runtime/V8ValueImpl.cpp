#include "src/runtime/V8ValueImpl.h"

#include <v8-container.h>
#include <v8-date.h>
#include <v8-external.h>
#include <v8-function.h>
#include <v8-primitive.h>

#include <cmath>

#include "src/runtime/ContextState.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ContextImpl.h"
#include "src/runtime/V8ExceptionImpl.h"
#include "src/runtime/handler_calls.h"

namespace tav::cef {
namespace {

typedef V8ValueImpl::Kind Kind;

// The context new objects are made in, with its handle scope open by the caller.
ContextState* CreationState() {
  RenderProcess* process = RenderProcess::Current();
  return process ? process->CurrentState() : nullptr;
}

}  // namespace

CefRefPtr<V8ValueImpl> V8ValueImpl::From(v8::Local<v8::Value> value, ContextState* current) {
  if (value.IsEmpty() || value->IsUndefined()) return new V8ValueImpl(Kind::kUndefined);
  if (value->IsObject()) return FromObject(value.As<v8::Object>(), current);
  if (value->IsNull()) return new V8ValueImpl(Kind::kNull);
  if (value->IsBoolean()) return new V8ValueImpl(Kind::kBool, value->IsTrue() ? 1 : 0);
  if (value->IsInt32()) return new V8ValueImpl(Kind::kInt, value.As<v8::Int32>()->Value());
  if (value->IsUint32()) return new V8ValueImpl(Kind::kUInt, value.As<v8::Uint32>()->Value());
  if (value->IsNumber()) return new V8ValueImpl(Kind::kDouble, value.As<v8::Number>()->Value());
  if (value->IsString()) return new V8ValueImpl(ToCefString(v8::Isolate::GetCurrent(), value));

  // Symbols and big integers.
  if (!current) return new V8ValueImpl(Kind::kUndefined);
  return new V8ValueImpl(Kind::kOther, value, current);
}

CefRefPtr<V8ValueImpl> V8ValueImpl::FromObject(v8::Local<v8::Object> object,
                                               ContextState* current) {
  ContextState* state = current;
  v8::Local<v8::Context> creation;
  if (object->GetCreationContext().ToLocal(&creation)) {
    if (ContextState* owner = ContextState::From(creation)) state = owner;
  }
  if (!state) return new V8ValueImpl(Kind::kUndefined);
  const Kind kind = object->IsFunction() ? Kind::kFunction
                    : object->IsArray()  ? Kind::kArray
                    : object->IsDate()   ? Kind::kDate
                                         : Kind::kObject;
  return new V8ValueImpl(kind, object, state);
}

v8::Local<v8::Value> V8ValueImpl::ToV8(v8::Isolate* isolate, CefV8Value* value) {
  if (!value) return v8::Undefined(isolate);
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
    case Kind::kString:
      return ToV8String(isolate, impl->string_);
    default:
      if (!impl->IsValid()) return v8::Undefined(isolate);
      return impl->Held();
  }
}

bool V8ValueImpl::IsValid() {
  RenderProcess* process = RenderProcess::Current();
  if (!process) return false;
  if (!HoldsObject()) return true;
  return context_->isolate() == process->isolate() && !context_->released();
}

bool V8ValueImpl::IsUInt() { return kind_ == Kind::kUInt || (kind_ == Kind::kInt && number_ >= 0); }

bool V8ValueImpl::IsSame(CefRefPtr<CefV8Value> that) {
  if (!that) return false;
  auto* other = static_cast<V8ValueImpl*>(that.get());
  if (HoldsObject() || other->HoldsObject()) {
    return HoldsObject() && other->HoldsObject() && IsValid() && other->IsValid() &&
           value_ == other->value_;
  }
  if (IsDouble() && other->IsDouble()) return number_ == other->number_;
  if (kind_ != other->kind_) return false;
  switch (kind_) {
    case Kind::kBool:
      return number_ == other->number_;
    case Kind::kString:
      return string_ == other->string_;
    default:
      return true;  // undefined, null
  }
}

int32 V8ValueImpl::GetIntValue() {
  if (kind_ == Kind::kInt) return static_cast<int32>(number_);
  if (kind_ == Kind::kUInt) return static_cast<int32>(static_cast<uint32>(number_));
  return 0;
}

uint32 V8ValueImpl::GetUIntValue() {
  if (kind_ == Kind::kInt) return static_cast<uint32>(static_cast<int32>(number_));
  if (kind_ == Kind::kUInt) return static_cast<uint32>(number_);
  return 0;
}

CefTime V8ValueImpl::GetDateValue() {
  CefTime time;
  if (kind_ != Kind::kDate || !IsValid()) return time;
  v8::HandleScope scope(context_->isolate());
  const double milliseconds = Held().As<v8::Date>()->ValueOf();
  if (std::isfinite(milliseconds)) time.SetDoubleT(milliseconds / 1000.0);
  return time;
}

bool V8ValueImpl::ClearException() {
  exception_ = nullptr;
  return true;
}

// What an operation on a held object needs, made in the order it needs it: a handle scope, the
// object, its context entered, and a TryCatch that keeps what the operation throws from the
// caller.
struct V8ValueImpl::ObjectScope {
  explicit ObjectScope(V8ValueImpl* held)
      : value(held),
        isolate(held->context_->isolate()),
        handles(isolate),
        object(held->Held().As<v8::Object>()),
        context(held->context_->context()),
        context_scope(context),
        try_catch(isolate) {}

  // Keeps what was thrown on the value, for HasException.
  void KeepException() {
    if (try_catch.HasCaught())
      value->exception_ = V8ExceptionImpl::From(isolate, context, try_catch);
  }

  V8ValueImpl* const value;
  v8::Isolate* const isolate;
  const v8::HandleScope handles;
  const v8::Local<v8::Object> object;
  const v8::Local<v8::Context> context;
  const v8::Context::Scope context_scope;
  const v8::TryCatch try_catch;
};

bool V8ValueImpl::HasValue(const CefString& key) {
  if (!IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  return scope.object->Has(scope.context, ToV8String(scope.isolate, key)).FromMaybe(false);
}

bool V8ValueImpl::HasValue(int index) {
  if (index < 0 || !IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  return scope.object->Has(scope.context, static_cast<uint32_t>(index)).FromMaybe(false);
}

bool V8ValueImpl::DeleteValue(const CefString& key) {
  if (!IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  return scope.object->Delete(scope.context, ToV8String(scope.isolate, key)).FromMaybe(false);
}

bool V8ValueImpl::DeleteValue(int index) {
  if (index < 0 || !IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  return scope.object->Delete(scope.context, static_cast<uint32_t>(index)).FromMaybe(false);
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
  if (!IsObject() || !IsValid()) return nullptr;
  ObjectScope scope(this);
  v8::Local<v8::Value> value;
  if (!scope.object->Get(scope.context, ToV8String(scope.isolate, key)).ToLocal(&value)) {
    scope.KeepException();
    return nullptr;
  }
  return From(value, context_.get());
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
  if (index < 0 || !IsObject() || !IsValid()) return nullptr;
  ObjectScope scope(this);
  v8::Local<v8::Value> value;
  if (!scope.object->Get(scope.context, static_cast<uint32_t>(index)).ToLocal(&value)) {
    scope.KeepException();
    return nullptr;
  }
  return From(value, context_.get());
}

bool V8ValueImpl::SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                           PropertyAttribute attribute) {
  if (!value || !value->IsValid() || !IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  const bool done = scope.object
                        ->DefineOwnProperty(scope.context, ToV8String(scope.isolate, key),
                                            ToV8(scope.isolate, value.get()),
                                            static_cast<v8::PropertyAttribute>(attribute))
                        .FromMaybe(false);
  scope.KeepException();
  return done;
}

bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
  if (index < 0 || !value || !value->IsValid() || !IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  const bool done =
      scope.object
          ->Set(scope.context, static_cast<uint32_t>(index), ToV8(scope.isolate, value.get()))
          .FromMaybe(false);
  scope.KeepException();
  return done;
}

bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
  if (!IsObject() || !IsValid()) return false;
  ObjectScope scope(this);
  v8::Local<v8::Array> names;
  if (!scope.object
           ->GetOwnPropertyNames(
               scope.context,
               static_cast<v8::PropertyFilter>(v8::ONLY_ENUMERABLE | v8::SKIP_SYMBOLS),
               v8::KeyConversionMode::kConvertToString)
           .ToLocal(&names)) {
    return false;
  }
  keys.clear();
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> name;
    if (names->Get(scope.context, i).ToLocal(&name)) {
      keys.push_back(ToCefString(scope.isolate, name));
    }
  }
  return true;
}

int V8ValueImpl::GetArrayLength() {
  if (kind_ != Kind::kArray || !IsValid()) return 0;
  v8::HandleScope scope(context_->isolate());
  return static_cast<int>(Held().As<v8::Array>()->Length());
}

CefString V8ValueImpl::GetFunctionName() {
  if (kind_ != Kind::kFunction || !IsValid()) return CefString();
  v8::Isolate* isolate = context_->isolate();
  v8::HandleScope scope(isolate);
  return ToCefString(isolate, Held().As<v8::Function>()->GetName());
}

CefRefPtr<CefV8Handler> V8ValueImpl::GetFunctionHandler() {
  if (kind_ != Kind::kFunction || !IsValid()) return nullptr;
  ObjectScope scope(this);
  v8::Local<v8::Value> data;
  if (!scope.object->GetPrivate(scope.context, FunctionDataKey(scope.isolate)).ToLocal(&data) ||
      !data->IsExternal()) {
    return nullptr;
  }
  return static_cast<FunctionData*>(data.As<v8::External>()->Value())->handler;
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunction(CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) {
  if (kind_ != Kind::kFunction || !IsValid()) return nullptr;
  ContextState* state = RenderProcess::Current()->CurrentState();
  CefRefPtr<CefV8Context> context = new V8ContextImpl(state ? state : context_.get());
  return ExecuteFunctionWithContext(context, object, arguments);
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                              CefRefPtr<CefV8Value> object,
                                                              const CefV8ValueList& arguments) {
  if (kind_ != Kind::kFunction || !IsValid() || !context || !context->IsValid()) return nullptr;
  if (object && !object->IsValid()) return nullptr;
  for (const CefRefPtr<CefV8Value>& argument : arguments) {
    if (argument && !argument->IsValid()) return nullptr;
  }
  ContextState* state = static_cast<V8ContextImpl*>(context.get())->state();
  v8::Isolate* isolate = context_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> v8_context = state->context();
  v8::Context::Scope context_scope(v8_context);
  std::vector<v8::Local<v8::Value>> argv;
  argv.reserve(arguments.size());
  for (const CefRefPtr<CefV8Value>& argument : arguments) {
    argv.push_back(ToV8(isolate, argument.get()));
  }
  v8::Local<v8::Value> receiver = ToV8(isolate, object.get());
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> result;
  if (!Held()
           .As<v8::Function>()
           ->Call(v8_context, receiver, static_cast<int>(argv.size()), argv.data())
           .ToLocal(&result)) {
    exception_ = V8ExceptionImpl::From(isolate, v8_context, try_catch);
    return nullptr;
  }
  return From(result, state);
}

}  // namespace tav::cef

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  return new tav::cef::V8ValueImpl(tav::cef::V8ValueImpl::Kind::kUndefined);
}

CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  return new tav::cef::V8ValueImpl(tav::cef::V8ValueImpl::Kind::kNull);
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  return new tav::cef::V8ValueImpl(tav::cef::V8ValueImpl::Kind::kBool, value ? 1 : 0);
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32 value) {
  return new tav::cef::V8ValueImpl(tav::cef::V8ValueImpl::Kind::kInt, value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32 value) {
  return new tav::cef::V8ValueImpl(tav::cef::V8ValueImpl::Kind::kUInt, value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return new tav::cef::V8ValueImpl(tav::cef::V8ValueImpl::Kind::kDouble, value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return new tav::cef::V8ValueImpl(value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateDate(const CefTime& date) {
  tav::cef::ContextState* state = tav::cef::CreationState();
  if (!state) return nullptr;
  v8::HandleScope scope(state->isolate());
  v8::Local<v8::Value> value;
  if (!v8::Date::New(state->context(), date.GetDoubleT() * 1000.0).ToLocal(&value)) return nullptr;
  return tav::cef::V8ValueImpl::From(value, state);
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(CefRefPtr<CefV8Accessor> accessor,
                                               CefRefPtr<CefV8Interceptor> interceptor) {
  tav::cef::ContextState* state = tav::cef::CreationState();
  if (!state || accessor || interceptor) return nullptr;
  v8::HandleScope scope(state->isolate());
  return tav::cef::V8ValueImpl::From(v8::Object::New(state->isolate()), state);
}

CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  tav::cef::ContextState* state = tav::cef::CreationState();
  if (!state) return nullptr;
  v8::HandleScope scope(state->isolate());
  return tav::cef::V8ValueImpl::From(v8::Array::New(state->isolate(), length < 0 ? 0 : length),
                                     state);
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name,
                                                 CefRefPtr<CefV8Handler> handler) {
  tav::cef::ContextState* state = tav::cef::CreationState();
  if (!state || !handler) return nullptr;
  v8::Isolate* isolate = state->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = state->context();
  tav::cef::FunctionData* data = state->AddFunction(handler, name);
  v8::Local<v8::Function> function;
  if (!v8::Function::New(context, &tav::cef::CallFunctionData, v8::External::New(isolate, data), 0,
                         v8::ConstructorBehavior::kThrow)
           .ToLocal(&function)) {
    return nullptr;
  }
  function->SetName(tav::cef::ToV8String(isolate, name));
  function
      ->SetPrivate(context, tav::cef::FunctionDataKey(isolate), v8::External::New(isolate, data))
      .Check();
  return tav::cef::V8ValueImpl::From(function, state);
}
