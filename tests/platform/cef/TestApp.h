// A CefApp whose render-process callbacks are set per test, and a V8 handler made of a function.
#ifndef TAV_TESTS_PLATFORM_CEF_TESTAPP_H_
#define TAV_TESTS_PLATFORM_CEF_TESTAPP_H_

#include <functional>

#include "include/cef_app.h"

namespace tav::cef::test {

class TestApp : public CefApp, public CefRenderProcessHandler {
 public:
  typedef std::function<void(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>)>
      ContextCallback;

  std::function<void()> on_webkit_initialized;
  ContextCallback on_context_created;
  ContextCallback on_context_released;
  std::function<void(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefDOMNode>)>
      on_focused_node_changed;
  std::function<bool(CefRefPtr<CefBrowser>, CefProcessId, CefRefPtr<CefProcessMessage>)>
      on_process_message;
  std::function<void(CefRefPtr<CefBrowser>)> on_browser_destroyed;

  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  void OnWebKitInitialized() override {
    if (on_webkit_initialized) on_webkit_initialized();
  }
  void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) override {
    if (on_browser_destroyed) on_browser_destroyed(browser);
  }
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    if (on_context_created) on_context_created(browser, frame, context);
  }
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    if (on_context_released) on_context_released(browser, frame, context);
  }
  void OnFocusedNodeChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefDOMNode> node) override {
    if (on_focused_node_changed) on_focused_node_changed(browser, frame, node);
  }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source,
                                CefRefPtr<CefProcessMessage> message) override {
    return on_process_message && on_process_message(browser, source, message);
  }

  IMPLEMENT_REFCOUNTING(TestApp);
};

class FunctionHandler : public CefV8Handler {
 public:
  typedef std::function<bool(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
                             CefRefPtr<CefV8Value>&, CefString&)>
      Function;

  explicit FunctionHandler(Function function) : function_(std::move(function)) {}

  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    return function_(name, object, arguments, retval, exception);
  }

 private:
  Function function_;

  IMPLEMENT_REFCOUNTING(FunctionHandler);
};

}  // namespace tav::cef::test

#endif  // TAV_TESTS_PLATFORM_CEF_TESTAPP_H_
