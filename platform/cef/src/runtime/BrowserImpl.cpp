#include "src/runtime/BrowserImpl.h"

#include "src/api/misuse.h"

#include "src/runtime/FrameImpl.h"
#include "src/runtime/RenderProcess.h"

namespace tav::cef {

void BrowserImpl::Detach() {
  process_.store(nullptr, std::memory_order_release);
  frames_.clear();
  focused_ = nullptr;
}

CefRefPtr<CefBrowserHost> BrowserImpl::GetHost() {
  Misuse("CefBrowser::GetHost", "a render process has no browser host");
  return nullptr;
}

bool BrowserImpl::Usable(const char* call) {
  RenderProcess* process = RenderProcess::Require(call);
  if (!process) return false;
  if (process != process_.load(std::memory_order_acquire)) {
    return Misuse(call, "the browser's render process has ended");
  }
  return true;
}

int BrowserImpl::GetIdentifier() { return Usable("CefBrowser::GetIdentifier") ? id_ : 0; }

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  return Usable("CefBrowser::IsSame") && that.get() == this;
}

bool BrowserImpl::IsPopup() {
  Usable("CefBrowser::IsPopup");
  return false;
}

bool BrowserImpl::HasDocument() { return Usable("CefBrowser::HasDocument"); }

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  if (!Usable("CefBrowser::GetMainFrame")) return nullptr;
  return frames_.empty() ? nullptr : frames_.front();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
  return Usable("CefBrowser::GetFocusedFrame") ? focused_ : nullptr;
}

size_t BrowserImpl::GetFrameCount() {
  return Usable("CefBrowser::GetFrameCount") ? frames_.size() : 0;
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64 identifier) {
  if (!Usable("CefBrowser::GetFrame")) return nullptr;
  for (FrameImpl* frame : frames_) {
    if (frame->GetIdentifier() == identifier) return frame;
  }
  return nullptr;
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(const CefString& name) {
  if (!Usable("CefBrowser::GetFrame")) return nullptr;
  for (FrameImpl* frame : frames_) {
    if (frame->GetName() == name) return frame;
  }
  return nullptr;
}

void BrowserImpl::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  identifiers.clear();
  if (!Usable("CefBrowser::GetFrameIdentifiers")) return;
  for (FrameImpl* frame : frames_) identifiers.push_back(frame->GetIdentifier());
}

void BrowserImpl::GetFrameNames(std::vector<CefString>& names) {
  names.clear();
  if (!Usable("CefBrowser::GetFrameNames")) return;
  for (FrameImpl* frame : frames_) names.push_back(frame->GetName());
}

bool BrowserImpl::SendProcessMessage(CefProcessId target_process,
                                     CefRefPtr<CefProcessMessage> message) {
  if (!Usable("CefBrowser::SendProcessMessage")) return false;
  return RenderProcess::Current()->SendProcessMessage(target_process, message);
}

}  // namespace tav::cef
