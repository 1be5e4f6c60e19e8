#include "src/runtime/FrameImpl.h"

#include <string>

#include "src/api/not_reached.h"
#include "src/runtime/BrowserImpl.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ContextImpl.h"

namespace tav::cef {

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser, int64 id, const std::string& name,
                     const std::string& url, CefRefPtr<FrameImpl> parent)
    : browser_(browser), id_(id), name_(name), url_(url), parent_(parent) {}

void FrameImpl::NoEditor(const char* command) {
  const std::string what = std::string("CefFrame::") + command +
                           ": the pages of this layer's render process have no editor";
  NotReached(what.c_str());
}

bool FrameImpl::IsValid() { return browser_->attached(); }

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                  int start_line) {
  RenderProcess* process = RenderProcess::Current();
  if (process && IsValid()) process->RunScript(this, code, script_url, start_line);
}

bool FrameImpl::IsFocused() { return browser_->focused_frame() == this; }

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser_; }

CefRefPtr<CefV8Context> FrameImpl::GetV8Context() {
  if (!context_) return nullptr;
  return new V8ContextImpl(context_);
}

}  // namespace tav::cef
