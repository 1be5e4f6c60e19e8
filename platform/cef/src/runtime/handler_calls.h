// Calls from script into CefV8Handler objects: functions made by CefV8Value::CreateFunction and
// the native functions of extensions.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_HANDLER_CALLS_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_HANDLER_CALLS_H_

#include <v8-function-callback.h>
#include <v8-primitive.h>

#include "include/cef_v8.h"

namespace tav::cef {

// Hands the call to |handler| as |name| with the receiver and the arguments, and applies its
// answer: a non-empty exception text throws an Error, otherwise the return value (undefined when
// unset or when the call was not handled). A C++ exception thrown by the handler ends the
// process, as it would in the browser, rather than unwinding through script frames.
void CallHandler(CefV8Handler* handler, const CefString& name,
                 const v8::FunctionCallbackInfo<v8::Value>& info) noexcept;

// The V8 callback of CreateFunction's functions; their data is an External of FunctionData.
void CallFunctionData(const v8::FunctionCallbackInfo<v8::Value>& info) noexcept;

// The private key under which such a function keeps its FunctionData.
v8::Local<v8::Private> FunctionDataKey(v8::Isolate* isolate);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_HANDLER_CALLS_H_
