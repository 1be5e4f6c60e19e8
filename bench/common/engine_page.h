// The real application's render process run in this process, with one page, for benchmarks of
// what a page's calls cost. A bench adds what its page needs in its own constructor.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace tav::bench {

struct EnginePage {
  // A host link to a name nobody serves, so that every host call is skipped.
  EnginePage() : EnginePage("tav-bench-nobody-" + std::to_string(getpid())) {}

  explicit EnginePage(const std::string& hostName)
      : link(qorl::tavhtmlengine::IIPCManager::Create(hostName.c_str(), "bench")),
        app(ITAVHtmlEngineApp::Create(link.get(), nullptr)),
        renderer(app.get()),
        frame(renderer.CreateFrame("main")),
        context(frame->GetV8Context()) {}

  // The value of a script expression in the page; null when it raises.
  CefRefPtr<CefV8Value> Value(const std::string& expression) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    context->Eval(expression, "", 1, value, exception);
    return value;
  }

  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  std::unique_ptr<qorl::tavhtmlengine::IIPCManager> link;
  CefRefPtr<ITAVHtmlEngineApp> app;
  tav::cef::InProcessRenderer renderer;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefV8Context> context;
};

}  // namespace tav::bench
