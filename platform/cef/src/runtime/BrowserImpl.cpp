#include "src/runtime/BrowserImpl.h"

#include "src/api/not_reached.h"
#include "src/runtime/FrameImpl.h"
#include "src/runtime/RenderProcess.h"

namespace tav::cef {

void BrowserImpl::Detach() {
  process_.store(nullptr, std::memory_order_release);
  frames_.clear();
  focused_ = nullptr;
}

CefRefPtr<CefBrowserHost> BrowserImpl::GetHost() {
  NotReached("CefBrowser::GetHost cannot be called from the render process");
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  return frames_.empty() ? nullptr : frames_.front();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() { return focused_ ? focused_ : GetMainFrame(); }

CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64 identifier) {
  for (FrameImpl* frame : frames_) {
    if (frame->GetIdentifier() == identifier) return frame;
  }
  return nullptr;
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(const CefString& name) {
  for (FrameImpl* frame : frames_) {
    if (frame->GetName() == name) return frame;
  }
  return nullptr;
}

void BrowserImpl::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  identifiers.clear();
  for (FrameImpl* frame : frames_) identifiers.push_back(frame->GetIdentifier());
}

void BrowserImpl::GetFrameNames(std::vector<CefString>& names) {
  names.clear();
  for (FrameImpl* frame : frames_) names.push_back(frame->GetName());
}

bool BrowserImpl::SendProcessMessage(CefProcessId target_process,
                                     CefRefPtr<CefProcessMessage> message) {
  RenderProcess* process = RenderProcess::Current();
  if (!process || process != process_.load(std::memory_order_acquire)) return false;
  return process->SendProcessMessage(target_process, message);
}

}  // namespace tav::cef
