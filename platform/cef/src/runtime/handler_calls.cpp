#include "src/runtime/handler_calls.h"

#include <v8-exception.h>
#include <v8-external.h>

#include "src/runtime/ContextState.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ExceptionImpl.h"
#include "src/runtime/V8ValueImpl.h"

namespace tav::cef {

void CallHandler(CefV8Handler* handler, const CefString& name,
                 const v8::FunctionCallbackInfo<v8::Value>& info) noexcept {
  v8::Isolate* isolate = info.GetIsolate();
  ContextState* state = ContextState::From(isolate->GetCurrentContext());
  if (!state) return;
  CefRefPtr<CefV8Value> object = V8ValueImpl::From(info.This(), state);
  CefV8ValueList arguments;
  arguments.reserve(static_cast<size_t>(info.Length()));
  for (int i = 0; i < info.Length(); ++i) arguments.push_back(V8ValueImpl::From(info[i], state));
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  if (!handler->Execute(name, object, arguments, retval, exception)) return;
  if (!exception.empty()) {
    isolate->ThrowException(v8::Exception::Error(ToV8String(isolate, exception)));
  } else if (retval && retval->IsValid()) {
    info.GetReturnValue().Set(V8ValueImpl::ToV8(isolate, retval.get()));
  }
}

void CallFunctionData(const v8::FunctionCallbackInfo<v8::Value>& info) noexcept {
  auto* data = static_cast<FunctionData*>(info.Data().As<v8::External>()->Value());
  // Held for the call: the handler may release the context, and with it its own reference.
  CefRefPtr<CefV8Handler> handler = data->handler;
  if (handler) CallHandler(handler.get(), data->name, info);
}

v8::Local<v8::Private> FunctionDataKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             v8::String::NewFromUtf8Literal(isolate, "tav_cef.function_data"));
}

}  // namespace tav::cef
