#include "src/runtime/FrameImpl.h"

#include <string>

#include "src/api/misuse.h"

#include "src/runtime/BrowserImpl.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ContextImpl.h"

namespace tav::cef {

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser, int64 id, const std::string& name,
                     const std::string& url, CefRefPtr<FrameImpl> parent)
    : browser_(browser), id_(id), name_(name), url_(url), parent_(parent) {}

void FrameImpl::NoEditor(const char* command) {
  const std::string call = std::string("CefFrame::") + command;
  Misuse(call.c_str(), "the pages of this layer's render process have no editor");
}

bool FrameImpl::Usable(const char* call) {
  if (!RenderProcess::Require(call)) return false;
  if (!browser_->attached()) return Misuse(call, "the frame's render process has ended");
  return true;
}

bool FrameImpl::IsValid() {
  return RenderProcess::Require("CefFrame::IsValid") && browser_->attached();
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                  int start_line) {
  if (!Usable("CefFrame::ExecuteJavaScript") || code.empty()) return;
  RenderProcess* process = RenderProcess::Current();
  if (process->script_forbidden()) {
    Misuse("CefFrame::ExecuteJavaScript", "script is forbidden while a context is released");
    return;
  }
  process->RunScript(this, code, script_url, start_line);
}

bool FrameImpl::IsMain() { return Usable("CefFrame::IsMain") && !parent_; }

bool FrameImpl::IsFocused() {
  return Usable("CefFrame::IsFocused") && browser_->focused_frame() == this;
}

CefString FrameImpl::GetName() { return Usable("CefFrame::GetName") ? name_ : CefString(); }

int64 FrameImpl::GetIdentifier() { return Usable("CefFrame::GetIdentifier") ? id_ : 0; }

CefRefPtr<CefFrame> FrameImpl::GetParent() {
  return Usable("CefFrame::GetParent") ? parent_ : nullptr;
}

CefString FrameImpl::GetURL() { return Usable("CefFrame::GetURL") ? url_ : CefString(); }

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
  return Usable("CefFrame::GetBrowser") ? browser_ : nullptr;
}

CefRefPtr<CefV8Context> FrameImpl::GetV8Context() {
  if (!Usable("CefFrame::GetV8Context") || !context_) return nullptr;
  return new V8ContextImpl(context_);
}

}  // namespace tav::cef
