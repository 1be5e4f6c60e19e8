// A script context as the API hands it out; any number of them may stand for one context.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8CONTEXTIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8CONTEXTIMPL_H_

#include "include/cef_v8.h"
#include "src/runtime/ContextState.h"

namespace tav::cef {

class V8ContextImpl : public CefV8Context {
 public:
  explicit V8ContextImpl(scoped_refptr<ContextState> state) : state_(std::move(state)) {}

  ContextState* state() const { return state_.get(); }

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
  const scoped_refptr<ContextState> state_;

  IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8CONTEXTIMPL_H_
