// A browser as the process that owns it sees it (CefBrowser with its CefBrowserHost, and its
// frames), for the browser-side programs of tests and benchmarks.
//
// The render process is the real one that a RenderProcessDriver runs: SendProcessMessage to
// PID_RENDERER delivers the message into it (the call returns once the render process has
// handled it), CreateFrame makes a frame there, and a frame's ExecuteJavaScript runs there.
// There is no compositor and no editor here: the host's input calls (keys, mouse, wheel, focus,
// input method, screen info) and the frames' edit commands are recorded in call order, with
// their arguments, for TakeCalls; so is every process message sent.
//
// Recorded calls, one text each:
//   SendMouseClickEvent({x=10, y=79, modifiers=0x12}, MBT_LEFT, mouseUp=false, clickCount=1)
//   SendMouseMoveEvent({x=10, y=79, modifiers=0x0}, mouseLeave=false)
//   SendMouseWheelEvent({x=10, y=79, modifiers=0x0}, deltaX=0, deltaY=-1)
//   SendKeyEvent({type=KEYEVENT_KEYDOWN, modifiers=0x200, windows_key_code=0,
//                 native_key_code=87, is_system_key=0, character=U+0035,
//                 unmodified_character=U+0035, focus_on_editable_field=0})   (one line)
//   SendFocusEvent(setFocus=true)
//   NotifyScreenInfoChanged()
//   ImeSetComposition("abc", [{range=(0,3), color=0xff000000, background_color=0x00000000,
//                     thick=0}], replacement_range=(-1,-1), selection_range=(0,0))  (one line)
//   ImeCommitText("abc", replacement_range=(-1,-1), relative_cursor_pos=0)
//   ImeFinishComposingText(keep_selection=false)
//   ImeCancelComposition()
//   Frame(1).Copy()          (Undo, Redo, Cut, Copy, Paste, Delete, SelectAll)
//   SendProcessMessage(PID_RENDERER, ScaleFactorChanged())
// Texts are UTF-8 in double quotes, with '"' and '\' escaped by '\'.
//
// Calls that CEF refuses with a failed check stop the process with the reason: a null message,
// a message without a name, a message sent to PID_BROWSER, GetV8Context on a frame of the
// owning process, and the calls of a windowless view (the input-method calls and
// NotifyScreenInfoChanged) on a browser that has a window, which are then not recorded. The
// driver belongs to one thread: call the browser on that thread.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_DRIVENBROWSER_H_
#define TAV_PLATFORM_CEF_TAV_CEF_DRIVENBROWSER_H_

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "tav_cef/RenderProcessDriver.h"

namespace tav::cef {

class DrivenFrame;

class DrivenBrowser : public CefBrowser, public CefBrowserHost {
 public:
  // How the browser's view is shown, chosen when it is made: in a window of its own (CEF's
  // default), or windowless, drawn by the client's render handler.
  enum class Rendering { kWindowed, kWindowless };

  // |driver| runs the render process and must outlive the browser's use of it; null stands for
  // a browser whose render process is gone (messages are then not sent). |client| may be null.
  DrivenBrowser(RenderProcessDriver* driver, CefRefPtr<CefClient> client,
                Rendering rendering = Rendering::kWindowed, int id = 1);

  // A frame, made in the render process when there is one; the first is the main frame.
  FrameId CreateFrame(const std::string& name = "", FrameId parent = kNoFrame);
  // Every call recorded since the last take, in call order.
  std::vector<std::string> TakeCalls();

  // What the frames record their edit commands through.
  void Record(std::string call);
  RenderProcessDriver* driver() const { return driver_; }

  // CefBrowser
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override { return false; }
  bool HasDocument() override { return !frames_.empty(); }
  CefRefPtr<CefFrame> GetMainFrame() override;
  // The main frame: the focus moves inside the render process, which does not report it here.
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
  size_t GetFrameCount() override { return frames_.size(); }
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
  void GetFrameNames(std::vector<CefString>& names) override;
  bool SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  // CefBrowserHost
  CefRefPtr<CefClient> GetClient() override { return client_; }
  void NotifyScreenInfoChanged() override;
  void SendKeyEvent(const CefKeyEvent& event) override;
  void SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type, bool mouseUp,
                           int clickCount) override;
  void SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) override;
  void SendMouseWheelEvent(const CefMouseEvent& event, int deltaX, int deltaY) override;
  void SendFocusEvent(bool setFocus) override;
  void ImeSetComposition(const CefString& text,
                         const std::vector<CefCompositionUnderline>& underlines,
                         const CefRange& replacement_range,
                         const CefRange& selection_range) override;
  void ImeCommitText(const CefString& text, const CefRange& replacement_range,
                     int relative_cursor_pos) override;
  void ImeFinishComposingText(bool keep_selection) override;
  void ImeCancelComposition() override;

 private:
  ~DrivenBrowser() override;

  // Records |call| on a windowless browser; on one with a window it is a misuse of |name|.
  void RecordWindowless(const char* name, std::string call);

  RenderProcessDriver* const driver_;
  const CefRefPtr<CefClient> client_;
  const Rendering rendering_;
  const int id_;
  std::vector<CefRefPtr<DrivenFrame>> frames_;  // main frame first
  FrameId next_local_frame_ = 1;                // frame ids without a render process

  std::mutex mutex_;  // guards calls_: the input calls may come on any thread
  std::vector<std::string> calls_;

  IMPLEMENT_REFCOUNTING(DrivenBrowser);
};

// The texts of the recorded calls' arguments.
std::string Describe(const CefMouseEvent& event);
std::string Describe(const CefKeyEvent& event);
std::string Describe(const CefRange& range);
std::string Describe(const CefCompositionUnderline& underline);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_DRIVENBROWSER_H_
