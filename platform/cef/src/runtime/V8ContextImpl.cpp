/*
 * Carries out the API's context calls on a shared ContextState, so several wrapper objects can
 * stand for one script context. Operations other than IsValid first pass Usable, which checks the
 * render process, then that the context is live and, where asked, that script may run. Enter and
 * Exit keep the object's own count, the process's record of entered objects and V8's entered
 * context in step. Eval runs source under a TryCatch and yields either a value or an exception.
 * The static functions at the end look up V8's present state and wrap what they find in a new
 * object.
 */
#include "src/runtime/V8ContextImpl.h"

#include <v8-exception.h>
#include <v8-message.h>
#include <v8-script.h>

#include <algorithm>

#include "src/api/misuse.h"
#include "src/runtime/FrameImpl.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ExceptionImpl.h"
#include "src/runtime/V8ValueImpl.h"

namespace tav::cef {
bool V8ContextImpl::IsValid() {
  RenderProcess* process = RenderProcess::Current();
  // Reports nothing, so a stale object may be probed freely. A context of another render process
  // than the running one counts as invalid.
  return process && process == state_->process() && !state_->released();
}

bool V8ContextImpl::Usable(const char* call, bool script) {
  RenderProcess* process = RenderProcess::Require(call);
  if (!process) return false;
  if (!IsValid()) return Misuse(call, "the context was released");
  if (script && process->script_forbidden()) {
    return Misuse(call, "script is forbidden while a context is released");
  }
  return true;
}

// Inside OnContextReleased a context belongs to no frame any more.
CefRefPtr<CefBrowser> V8ContextImpl::GetBrowser() {
  // The flag is tested here and not through Usable, so that during a release the answer is a plain
  // null and no misuse is reported.
  if (!Usable("CefV8Context::GetBrowser", false) || state_->process()->script_forbidden()) {
    return nullptr;
  }
  return state_->frame()->GetBrowser();
}

CefRefPtr<CefFrame> V8ContextImpl::GetFrame() {
  if (!Usable("CefV8Context::GetFrame", false) || state_->process()->script_forbidden()) {
    return nullptr;
  }
  return state_->frame();
}

CefRefPtr<CefV8Value> V8ContextImpl::GetGlobal() {
  if (!Usable("CefV8Context::GetGlobal", true)) return nullptr;
  v8::HandleScope scope(state_->isolate());
  return V8ValueImpl::From(state_->context()->Global(), state_.get());
}

bool V8ContextImpl::Enter() {
  if (!Usable("CefV8Context::Enter", true)) return false;
  v8::HandleScope scope(state_->isolate());
  state_->context()->Enter();
  // The count and the process's entry rise together, because Exit needs both to agree.
  ++enter_count_;
  state_->process()->PushEntered(this);
  return true;
}

bool V8ContextImpl::Exit() {
  if (!Usable("CefV8Context::Exit", true)) return false;
  if (enter_count_ == 0) {
    return Misuse("CefV8Context::Exit",
                  "this object was not entered (Exit the object you entered)");
  }
  // The count alone can't catch a wrong order. After A.Enter and B.Enter, A.Exit finds A's count
  // at 1 but is refused here, before the count or V8's context has changed.
  if (!state_->process()->PopEntered(this)) {
    return Misuse("CefV8Context::Exit", "contexts are left in the reverse order of their Enter");
  }
  --enter_count_;
  v8::HandleScope scope(state_->isolate());
  state_->context()->Exit();
  return true;
}

bool V8ContextImpl::IsSame(CefRefPtr<CefV8Context> that) {
  if (!Usable("CefV8Context::IsSame", false)) return false;
  auto* other = static_cast<V8ContextImpl*>(that.get());
  return other && other->IsValid() && other->state_ == state_;
}

bool V8ContextImpl::Eval(const CefString& code, const CefString& script_url, int start_line,
                         CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) {
  // Cleared before the checks, so misuse leaves both null, and a non-null exception means the
  // script itself failed.
  retval = nullptr;
  exception = nullptr;
  if (!Usable("CefV8Context::Eval", true)) return false;
  if (code.empty()) return Misuse("CefV8Context::Eval", "the code is empty");
  v8::Isolate* isolate = state_->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = state_->context();
  v8::Context::Scope context_scope(context);
  v8::TryCatch try_catch(isolate);
  // V8 counts lines from 0 and |start_line| from 1: 10 becomes 9, and both 1 and 0 become 0.
  v8::ScriptOrigin origin(
      isolate, script_url.empty() ? v8::String::Empty(isolate) : ToV8String(isolate, script_url),
      std::max(start_line - 1, 0));
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> result;
  // A failed compile skips the run; either failure leaves its exception in the same TryCatch.
  if (!v8::Script::Compile(context, ToV8String(isolate, code), &origin).ToLocal(&script) ||
      !script->Run(context).ToLocal(&result)) {
    exception = V8ExceptionImpl::From(isolate, context, try_catch);
    return false;
  }
  retval = V8ValueImpl::From(result, state_.get());
  return true;
}

}  // namespace tav::cef

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  tav::cef::RenderProcess* process =
      tav::cef::RenderProcess::Require("CefV8Context::GetCurrentContext");
  tav::cef::ContextState* state = process ? process->CurrentState() : nullptr;
  if (!state) return nullptr;
  return new tav::cef::V8ContextImpl(state);
}

CefRefPtr<CefV8Context> CefV8Context::GetEnteredContext() {
  tav::cef::RenderProcess* process =
      tav::cef::RenderProcess::Require("CefV8Context::GetEnteredContext");
  if (!process || !process->isolate()->InContext()) return nullptr;
  v8::HandleScope scope(process->isolate());
  tav::cef::ContextState* state =
      tav::cef::ContextState::From(process->isolate()->GetEnteredOrMicrotaskContext());
  // A context without a ContextState gives null, like having none.
  if (!state) return nullptr;
  return new tav::cef::V8ContextImpl(state);
}

bool CefV8Context::InContext() {
  tav::cef::RenderProcess* process = tav::cef::RenderProcess::Require("CefV8Context::InContext");
  return process && process->isolate()->InContext();
}
