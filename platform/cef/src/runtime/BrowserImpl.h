// The browser of the render process: its frames, the focused frame and the way to the browser
// process. Renderer thread only, while its render process runs.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_BROWSERIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_BROWSERIMPL_H_

#include <atomic>
#include <vector>

#include "include/cef_browser.h"

namespace tav::cef {

class FrameImpl;
class RenderProcess;

class BrowserImpl : public CefBrowser {
 public:
  BrowserImpl(RenderProcess* process, int id) : process_(process), id_(id) {}

  bool attached() const { return process_.load(std::memory_order_acquire) != nullptr; }
  void AddFrame(FrameImpl* frame) { frames_.push_back(frame); }
  FrameImpl* focused_frame() const { return focused_; }
  void SetFocusedFrame(FrameImpl* frame) { focused_ = frame; }
  // The render process has ended: the browser keeps nothing and answers nothing any more.
  void Detach();

  // A render process has no browser host: a misuse.
  CefRefPtr<CefBrowserHost> GetHost() override;
  int GetIdentifier() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  // The frame an element was last focused in; null before any was.
  CefRefPtr<CefFrame> GetFocusedFrame() override;
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
  size_t GetFrameCount() override;
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
  void GetFrameNames(std::vector<CefString>& names) override;
  bool SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

 private:
  // The renderer thread of the browser's running render process; false after reporting the
  // misuse.
  bool Usable(const char* call);

  std::atomic<RenderProcess*> process_;  // null once detached
  const int id_;
  std::vector<FrameImpl*> frames_;  // owned by the render process, main frame first
  FrameImpl* focused_ = nullptr;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_BROWSERIMPL_H_
