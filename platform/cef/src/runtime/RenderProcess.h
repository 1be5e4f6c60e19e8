// The render process behind CefExecuteProcess: the isolate on the renderer thread, the browser
// with its frames and their contexts, the extensions, the focus, and the way out to the browser
// side. What the browser side asks for (frames, scripts, messages, focus) comes in through the
// public operations; the runtime's own API objects reach it through Current().
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_RENDERPROCESS_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_RENDERPROCESS_H_

#include <v8-array-buffer.h>
#include <v8-isolate.h>
#include <v8-local-handle.h>
#include <v8-persistent-handle.h>

#include <memory>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_render_process_handler.h"
#include "src/runtime/ContextState.h"
#include "src/runtime/RendererThread.h"
#include "tav_cef/ScriptResult.h"

namespace tav::cef {

class BrowserImpl;
class Document;
class Element;
class FrameImpl;
class PageBindings;
class ExtensionSlot;
class V8ContextImpl;
class DOMNodeImpl;

class RenderProcess {
 public:
  // Where the render process's output to the browser side goes.
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void ProcessMessageSent(CefRefPtr<CefProcessMessage> message) = 0;
    virtual void ConsoleMessage(int64 frame, const std::string& level, const std::string& text) = 0;
  };

  // |app| may be null; |sink| must outlive the process.
  RenderProcess(CefRefPtr<CefApp> app, Sink* sink);
  ~RenderProcess();

  // Makes the calling thread the renderer thread, creates the isolate and calls the handler's
  // OnRenderThreadCreated, OnWebKitInitialized and OnBrowserCreated. False, with a reason, when
  // the thread cannot become the renderer thread.
  bool Start(std::string* error);
  // Releases every context (child frames first), calls OnBrowserDestroyed, and tears the isolate
  // down. Idempotent; the destructor calls it.
  void Shutdown();

  // The running render process when the caller is on its renderer thread, else null.
  static RenderProcess* Current();
  // The same for an API call that needs it: null, after reporting the misuse, elsewhere.
  static RenderProcess* Require(const char* call);

  RendererThread& thread() { return *thread_; }
  // Lets V8 run its own foreground work; call between tasks.
  void PumpPlatform();

  // --- The browser side's requests (renderer thread) ---

  // A new frame with a fresh context (OnContextCreated); |parent| 0 makes the main frame, of
  // which there is one. Null, with a reason, when it cannot be made.
  CefRefPtr<FrameImpl> CreateFrame(const std::string& name, int64 parent, const std::string& url,
                                   std::string* error);
  CefRefPtr<FrameImpl> FindFrame(int64 id) const;
  // OnContextReleased, then the context is invalid. False when the frame has no live context.
  bool ReleaseContext(FrameImpl* frame);
  // Runs |code| as a page script of the frame's context.
  ScriptResult RunScript(FrameImpl* frame, const std::string& code, const std::string& url,
                         int start_line);
  // Hands a message from |source| to OnProcessMessageReceived; answers what it answered.
  bool DeliverProcessMessage(CefProcessId source, CefRefPtr<CefProcessMessage> message);
  // Moves the focus to the element with |id| in the frame's document, as element.focus() does;
  // false when there is none or it cannot take the focus.
  bool FocusElementById(FrameImpl* frame, const std::string& id);
  void ClearFocus();
  // What CefBrowser::SendProcessMessage answers from now on (true at first); a message that
  // "failed" to send does not reach the sink.
  void SetSendProcessMessageResult(bool result) { send_result_ = result; }

  // --- Services for the runtime's API objects (renderer thread) ---

  v8::Isolate* isolate() const { return isolate_; }
  BrowserImpl* browser() const { return browser_.get(); }
  PageBindings& bindings() { return *bindings_; }
  // The state of the context current in the isolate, or null.
  ContextState* CurrentState();
  bool SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message);
  void Console(ContextState* state, const std::string& level, const std::string& text);
  // Element focus and blur as the page or the browser side asks for them. An element that
  // cannot take the focus (see Element::IsFocusable) does not take it.
  void Focus(Element* element);
  void Blur(Element* element);
  // While OnContextReleased runs, as in the browser, no script runs and no context is entered.
  bool script_forbidden() const { return script_forbidden_; }
  // Enter and Exit of CefV8Context keep a stack of the entered objects, so that Exit leaves
  // what was entered last, through the object that entered it.
  void PushEntered(V8ContextImpl* context);
  bool PopEntered(V8ContextImpl* context);
  // A node for the OnFocusedNodeChanged call in progress, which detaches it when it returns.
  CefRefPtr<DOMNodeImpl> HandOutNode(scoped_refptr<ContextState> state, Element* element);
  // CefRegisterExtension: only while OnWebKitInitialized runs.
  bool RegisterExtension(const CefString& name, const CefString& code,
                         CefRefPtr<CefV8Handler> handler);

 private:
  void CreateContext(FrameImpl* frame, std::string* error);
  void ReleaseAll();
  // Leaves the entered contexts from the last one down to the first that |state| entered (all
  // of them for null); a misuse when there is any.
  void LeaveEntered(ContextState* state, const char* when);
  // OnFocusedNodeChanged with |element| (or null) in |frame|; the nodes it handed out are
  // detached afterwards.
  void NotifyFocus(FrameImpl* frame, Element* element);

  CefRefPtr<CefApp> app_;
  CefRefPtr<CefRenderProcessHandler> handler_;
  Sink* const sink_;
  RendererThread* thread_ = nullptr;
  v8::ArrayBuffer::Allocator* allocator_ = nullptr;
  v8::Isolate* isolate_ = nullptr;
  std::unique_ptr<PageBindings> bindings_;
  CefRefPtr<BrowserImpl> browser_;
  std::vector<CefRefPtr<FrameImpl>> frames_;                // in creation order
  std::vector<scoped_refptr<ContextState>> contexts_;       // every context made, until the end
  std::vector<std::shared_ptr<ExtensionSlot>> extensions_;  // this process's registrations
  std::vector<CefRefPtr<V8ContextImpl>> entered_;
  Element* focused_ = nullptr;
  std::vector<CefRefPtr<DOMNodeImpl>>* dom_nodes_ = nullptr;  // while OnFocusedNodeChanged runs
  int64 next_frame_id_ = 1;
  bool send_result_ = true;
  bool in_webkit_initialized_ = false;
  bool script_forbidden_ = false;
  bool started_ = false;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_RENDERPROCESS_H_
