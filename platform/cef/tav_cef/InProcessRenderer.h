// A render process inside the calling process, on the calling thread: for unit tests that need
// real script contexts without a child process. It offers what the driver offers a render
// process, plus the frames and messages as API objects.
//
// Everything runs on the thread that made it (the renderer thread while it lives); tasks that
// other threads post to TID_RENDERER wait until RunPendingTasks or RunTasksUntil runs them. Only
// one render process may exist in a process at a time.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_INPROCESSRENDERER_H_
#define TAV_PLATFORM_CEF_TAV_CEF_INPROCESSRENDERER_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "tav_cef/ConsoleMessage.h"
#include "tav_cef/ScriptResult.h"

namespace tav::cef {

class RenderProcess;

class InProcessRenderer {
 public:
  // Calls the handler's OnRenderThreadCreated, OnWebKitInitialized and OnBrowserCreated (when
  // |app| has a render-process handler). Throws std::runtime_error when another render process
  // lives in this process.
  explicit InProcessRenderer(CefRefPtr<CefApp> app = nullptr);
  // Releases every context, calls OnBrowserDestroyed and drops the tasks still queued.
  ~InProcessRenderer();
  InProcessRenderer(const InProcessRenderer&) = delete;
  InProcessRenderer& operator=(const InProcessRenderer&) = delete;

  CefRefPtr<CefBrowser> browser() const;
  // A frame with a new context (OnContextCreated); without a parent it is the main frame, of
  // which there is one. Throws std::runtime_error when it cannot be made.
  CefRefPtr<CefFrame> CreateFrame(const std::string& name = "",
                                  CefRefPtr<CefFrame> parent = nullptr,
                                  const std::string& url = "");
  // Runs |code| as a page script in the frame's context.
  ScriptResult Eval(CefRefPtr<CefFrame> frame, const std::string& code);
  // Hands the handler a read-only copy of |message|, which goes when the handler returns.
  bool DeliverProcessMessage(CefRefPtr<CefProcessMessage> message,
                             CefProcessId source = PID_BROWSER);
  // Moves the focus to the element with that id as element.focus() does; false when there is
  // none or it cannot take the focus.
  bool Focus(CefRefPtr<CefFrame> frame, const std::string& element_id);
  void ClearFocus();
  // OnContextReleased; false when the frame has no live context.
  bool ReleaseContext(CefRefPtr<CefFrame> frame);
  void SetSendProcessMessageResult(bool result);

  // What the render process sent to PID_BROWSER, and its console lines, since the last call.
  std::vector<CefRefPtr<CefProcessMessage>> TakeSentMessages();
  std::vector<ConsoleMessage> TakeConsoleMessages();

  // Runs the tasks queued now; answers how many ran.
  size_t RunPendingTasks();
  // Runs tasks as they come until |done| answers true (checked after each) or |limit| passes.
  bool RunTasksUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

 private:
  class Recorder;

  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<RenderProcess> process_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_INPROCESSRENDERER_H_
