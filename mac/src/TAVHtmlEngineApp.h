// The CEF application object of every sub-process the executable runs, and in a render process
// its render-process handler; and the V8 handler behind every function of the bridge object.
// Plain C++ includes it too; the implementation is Objective-C++ for the host's focus message.
#pragma once

#include <cstdint>

#include "common/src/utils/AtomicRefCounted.h"
#include "foundation/data/IKTList.h"
#include "include/cef_app.h"
#include "mac/src/IPCManager.h"

// Serves every function of "__zemra_tav__" in every context: each call becomes one short-lived
// command of the method factory.
class V8ExtensionHandler : public qorl::tavhtmlengine::AtomicRefCounted<CefV8Handler> {
 public:
  // The host link is not owned and outlives every call.
  explicit V8ExtensionHandler(qorl::tavhtmlengine::IIPCManager* ipcManager)
      : ipcManager_(ipcManager) {}

  // Not handled for a name the factory does not know; never sets the exception text.
  bool Execute(const CefString& name, scoped_refptr<CefV8Value> object,
               const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
               CefString& exception) override;

 protected:
  ~V8ExtensionHandler() override = default;

 private:
  qorl::tavhtmlengine::IIPCManager* ipcManager_;
};

// The application object handed to CEF: in every sub-process it adjusts the command line, in a
// render process it is also the render-process handler.
class ITAVHtmlEngineApp : public CefApp, public CefRenderProcessHandler {
 public:
  // Holding one reference. The host link is not owned and must outlive every call CEF makes;
  // the switch list (or null) is kept as an owning copy.
  static scoped_refptr<ITAVHtmlEngineApp> Create(qorl::tavhtmlengine::IIPCManager* ipcManager,
                                                 ktfoundation::data::IKTList* switches);

 protected:
  ~ITAVHtmlEngineApp() override = default;
};

class TAVHtmlEngineApp : public qorl::tavhtmlengine::AtomicRefCounted<ITAVHtmlEngineApp> {
 public:
  TAVHtmlEngineApp(qorl::tavhtmlengine::IIPCManager* ipcManager,
                   ktfoundation::data::IKTList* switches);

  // Appends the host's extra switches, whatever the process type.
  void OnBeforeCommandLineProcessing(const CefString& processType,
                                     scoped_refptr<CefCommandLine> commandLine) override;
  scoped_refptr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // Registers the native extension "tav".
  void OnWebKitInitialized() override;
  // Puts the bridge object "__zemra_tav__" into the context, whichever frame it belongs to.
  void OnContextCreated(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                        scoped_refptr<CefV8Context> context) override;
  // Tells the browser process once per callback type stored for the context, then drops the
  // context's callbacks.
  void OnContextReleased(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                         scoped_refptr<CefV8Context> context) override;
  // Delivers results, events, context-menu choices, scale-factor changes and certificate errors
  // to the stored callbacks. Only the browser process is listened to; its messages of those
  // kinds are handled even when no callback waits for them.
  bool OnProcessMessageReceived(scoped_refptr<CefBrowser> browser, cef_process_id_t sourceProcess,
                                scoped_refptr<CefProcessMessage> message) override;
  // Tells the host of every focus change (tag name, or "EMPTY" for none, and whether it takes
  // typing), and the browser process when the focus-state word changes to that of a select or
  // text-editing element ("ImportantNodeGainedFocus") or from one to anything else
  // ("ImportantNodeLostFocus").
  void OnFocusedNodeChanged(scoped_refptr<CefBrowser> browser, scoped_refptr<CefFrame> frame,
                            scoped_refptr<CefDOMNode> node) override;

 protected:
  ~TAVHtmlEngineApp() override;

 private:
  qorl::tavhtmlengine::IIPCManager* ipcManager_;  // not owned
  ktfoundation::data::IKTList* switches_;         // owned; null without switches
  scoped_refptr<V8ExtensionHandler> extensionHandler_;
  uint32_t focusState_ = 0;  // the last focus-state word of the focused node
};
