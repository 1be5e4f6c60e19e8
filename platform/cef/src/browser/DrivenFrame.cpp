/*
 * Answers for one frame through a plain pointer to its browser: edit commands go into the
 * browser's record, scripts go to the driver, and focus and parent are looked up in the browser.
 * Once Detach has cleared the pointer, these calls do nothing or answer false or null.
 */
#include "src/browser/DrivenFrame.h"

#include "include/cef_v8.h"
#include "src/api/misuse.h"

namespace tav::cef {

DrivenFrame::DrivenFrame(DrivenBrowser* browser, FrameId id, const std::string& name,
                         FrameId parent)
    : browser_(browser), id_(id), name_(name), parent_(parent) {}

// Copy on frame 3 is recorded as "Frame(3).Copy()".
void DrivenFrame::Edit(const char* command) {
  if (browser_) browser_->Record("Frame(" + std::to_string(id_) + ")." + command + "()");
}

void DrivenFrame::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                    int start_line) {
  // Runs in the render process; what the script answers or throws stays there.
  if (browser_ && browser_->driver()) {
    // Eval waits for the render process to reply, so this call blocks until then, and a
    // DriverError passes through to the caller. The ScriptResult is dropped.
    browser_->driver()->Eval(id_, code.ToString(), script_url.ToString(), start_line);
  }
}

bool DrivenFrame::IsFocused() { return browser_ && browser_->GetFocusedFrame().get() == this; }

// Looked up by id at each call, so the frame holds no reference to its parent.
CefRefPtr<CefFrame> DrivenFrame::GetParent() {
  return browser_ && parent_ != kNoFrame ? browser_->GetFrame(parent_) : nullptr;
}

CefRefPtr<CefV8Context> DrivenFrame::GetV8Context() {
  Misuse("CefFrame::GetV8Context", "the browser process has no script contexts");
  return nullptr;
}

}  // namespace tav::cef
