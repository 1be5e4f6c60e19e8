// The two halves of the road of one request, inside a render process run in this process against
// a real host process:
// - a page's call of "evalScript" through the bridge object to the host's message, against the
//   same Distributed Objects message sent straight to the host's root proxy;
// - "CallJavaScript" deliveries of an event into a listener (its text escaped into a script,
//   parsed, its Base64 data decoded by the page library), against calling the same function
//   with an object made beforehand.
// After the runs, each ratio (engine / anchor).
#import <Foundation/Foundation.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/one_line_base64.h"
#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/callback_util.h"
#include "fixtures/test_host/TestHost.h"
#include "fixtures/test_host/host_root_proxy.h"
#include "foundation/ratio_reporter.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineApp.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using qorl::tavhtmlengine::IIPCManager;
using tav::testing::HostRootProxy;
using tav::testing::OneLineBase64;
using tav::testing::TestHost;

TestHost& Host() {
  static TestHost* host = new TestHost();
  return *host;
}

// The render process with a page that has loaded the page library and a listener.
struct Page {
  Page()
      : link(IIPCManager::Create(Host().Name().c_str(), "bench")),
        app(ITAVHtmlEngineApp::Create(link.get(), nullptr)),
        renderer(app.get()),
        frame(renderer.CreateFrame("main")),
        context(frame->GetV8Context()) {
    std::ifstream library(TAV_PAGE_LIBRARY_PATH);
    std::ostringstream code;
    code << library.rdbuf();
    renderer.Eval(frame, code.str());
    renderer.Eval(frame, "var received = 0; function listener(e) { received += e.data.n; }");
    listener = Value("listener");
    evalScript = Value("__zemra_tav__.evalScript");
    bridge = Value("__zemra_tav__");
    callback = Value("(function (result) {})");
  }

  CefRefPtr<CefV8Value> Value(const std::string& expression) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    context->Eval(expression, "", 1, value, exception);
    return value;
  }

  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  std::unique_ptr<IIPCManager> link;
  CefRefPtr<ITAVHtmlEngineApp> app;
  tav::cef::InProcessRenderer renderer;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefV8Context> context;
  CefRefPtr<CefV8Value> listener;
  CefRefPtr<CefV8Value> evalScript;
  CefRefPtr<CefV8Value> bridge;
  CefRefPtr<CefV8Value> callback;
};

Page& ThePage() {
  static Page* page = new Page();
  return *page;
}

void BM_RawEvalScriptMessage(benchmark::State& state) {
  NSAutoreleasePool* outer = [NSAutoreleasePool new];
  id<TAVHtmlEngineIpcServerProtocol> server = HostRootProxy(Host());
  const std::string id = CallbackStore::GenerateId();
  for (auto _ : state) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    [server evalScript:@"app.activeDocument.name"
            internalID:[NSString stringWithUTF8String:id.c_str()]];
    [pool release];
  }
  [outer release];
}

void BM_PageEvalScript(benchmark::State& state) {
  Page& page = ThePage();
  const CefV8ValueList arguments = {CefV8Value::CreateString("app.activeDocument.name"),
                                    page.callback};
  for (auto _ : state) {
    CefRefPtr<CefV8Value> result =
        page.evalScript->ExecuteFunctionWithContext(page.context, page.bridge, arguments);
    benchmark::DoNotOptimize(result);
  }
  // The answers never come: drop the records the calls left.
  CallbackStore::RemoveByContext(page.context);
}

// An event as the host sends it: its data is Base64 of JSON, in one line.
std::string EventText() {
  return "{\"type\":\"com.example.documentChanged\",\"data\":\"" +
         OneLineBase64("{\"n\":1,\"name\":\"Untitled-1\",\"saved\":true}") + "\"}";
}

void BM_DeliverEventToListener(benchmark::State& state) {
  Page& page = ThePage();
  const std::string id =
      CallbackStore::Add(CallbackFnInfo("com.example.documentChanged", page.listener, nullptr,
                                        page.context, CallbackFnInfo::kKeptObject));
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("CallJavaScript");
  message->GetArgumentList()->SetString(0, id);
  message->GetArgumentList()->SetString(1, EventText());
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.renderer.DeliverProcessMessage(message));
  }
  CallbackStore::RemoveById(id);
  if (page.renderer.Eval(page.frame, "received > 0").text != "true") {
    state.SkipWithError("the listener was not called");
  }
}

void BM_CallListenerDirectly(benchmark::State& state) {
  Page& page = ThePage();
  const CefV8ValueList arguments = {page.Value(
      "({type: 'com.example.documentChanged', data: {n: 1, name: 'Untitled-1', saved: true}})")};
  for (auto _ : state) {
    CefRefPtr<CefV8Value> result =
        page.listener->ExecuteFunctionWithContext(page.context, nullptr, arguments);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_RawEvalScriptMessage);
BENCHMARK(BM_PageEvalScript);
BENCHMARK(BM_CallListenerDirectly);
BENCHMARK(BM_DeliverEventToListener);

}  // namespace

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {{"BM_PageEvalScript", "BM_RawEvalScriptMessage"},
       {"BM_DeliverEventToListener", "BM_CallListenerDirectly"}});
  [pool release];
  return result;
}
