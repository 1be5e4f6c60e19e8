// CefBrowser: a browser, seen from the render process that shows it or from the process that
// owns it; CefBrowserHost: the owning process's side of it, which takes the view's input. In a
// render process a CefBrowser is for the renderer thread only, while the process runs (anything
// else is a misuse, see tav_cef/Misuse.h).
#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"

class CefBrowserHost;
class CefClient;

class CefBrowser : public virtual CefBaseRefCounted {
 public:
  // The host in the process that owns the browser; a render process has none.
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual int GetIdentifier() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  virtual bool IsPopup() = 0;
  virtual bool HasDocument() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  // The frame that holds the focus. In the owning process the main frame when none does; in a
  // render process null then.
  virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
  virtual CefRefPtr<CefFrame> GetFrame(int64 identifier) = 0;
  virtual CefRefPtr<CefFrame> GetFrame(const CefString& name) = 0;
  virtual size_t GetFrameCount() = 0;
  virtual void GetFrameIdentifiers(std::vector<int64>& identifiers) = 0;
  virtual void GetFrameNames(std::vector<CefString>& names) = 0;
  // Sends a copy of |message| (valid, with a name), so it stays valid and writable: a render
  // process to PID_BROWSER, the owning process to PID_RENDERER. Answers whether the message was
  // sent, not whether it was handled.
  virtual bool SendProcessMessage(CefProcessId target_process,
                                  CefRefPtr<CefProcessMessage> message) = 0;
};

// The owning process's side of a browser. The input calls may come on any thread. The
// input-method calls and NotifyScreenInfoChanged are for windowless (off-screen) browsers.
class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  typedef cef_mouse_button_type_t MouseButtonType;

  virtual CefRefPtr<CefClient> GetClient() = 0;
  // The screen's scale factor or geometry changed.
  virtual void NotifyScreenInfoChanged() = 0;
  virtual void SendKeyEvent(const CefKeyEvent& event) = 0;
  virtual void SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type, bool mouseUp,
                                   int clickCount) = 0;
  virtual void SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) = 0;
  virtual void SendMouseWheelEvent(const CefMouseEvent& event, int deltaX, int deltaY) = 0;
  virtual void SendFocusEvent(bool setFocus) = 0;
  // Starts or updates the composition; an empty text cancels it. The replacement range is
  // (-1, -1) for none; the selection range is within the composition.
  virtual void ImeSetComposition(const CefString& text,
                                 const std::vector<CefCompositionUnderline>& underlines,
                                 const CefRange& replacement_range,
                                 const CefRange& selection_range) = 0;
  // Inserts |text| in place of the composition (or of |replacement_range|).
  virtual void ImeCommitText(const CefString& text, const CefRange& replacement_range,
                             int relative_cursor_pos) = 0;
  // Commits the composition as it stands.
  virtual void ImeFinishComposingText(bool keep_selection) = 0;
  virtual void ImeCancelComposition() = 0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
