// A script context as the API hands it out; any number of them may stand for one context. Each
// counts its own Enter calls: Exit goes to the object that was entered. The render process keeps
// an entered object until its Exit, and reports one still entered at release or shutdown.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8CONTEXTIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8CONTEXTIMPL_H_

#include "include/cef_v8.h"
#include "src/runtime/ContextState.h"

namespace tav::cef {

class V8ContextImpl : public CefV8Context {
 public:
  explicit V8ContextImpl(scoped_refptr<ContextState> state) : state_(std::move(state)) {}

  ContextState* state() const { return state_.get(); }
  // The render process has left the contexts this object entered (it was released while
  // entered, or the process ended).
  void ForgetEntries() { enter_count_ = 0; }

  bool IsValid() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefFrame> GetFrame() override;
  CefRefPtr<CefV8Value> GetGlobal() override;
  bool Enter() override;
  bool Exit() override;
  bool IsSame(CefRefPtr<CefV8Context> that) override;
  bool Eval(const CefString& code, const CefString& script_url, int start_line,
            CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) override;

 private:
  // The checks of every operation but IsValid: the renderer thread and a live context; also
  // that script may run, unless |script| is false. False after reporting the misuse.
  bool Usable(const char* call, bool script);

  const scoped_refptr<ContextState> state_;
  int enter_count_ = 0;

  IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8CONTEXTIMPL_H_
