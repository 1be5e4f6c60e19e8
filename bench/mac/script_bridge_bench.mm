// The two halves of the road of one request, inside a render process run in this process against
// a real host process:
// - a page's call of "evalScript" through the bridge object to the host's message, against the
//   same Distributed Objects message sent straight to the host's root proxy; the calls' answers
//   are delivered now and then (outside the timing), so that no records pile up;
// - "CallJavaScript" deliveries of an event into a listener (its text escaped into the parsing
//   script, the script run, its Base64 data decoded by the page library, the listener called),
//   against the same script evaluated straight in V8 and the listener called with its result.
#import <Foundation/Foundation.h>

#include <benchmark/benchmark.h>
#include <v8-context.h>
#include <v8-function.h>
#include <v8-isolate.h>
#include <v8-script.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/engine_page.h"
#include "common/one_line_base64.h"
#include "common/src/utils/callback_util.h"
#include "common/src/utils/util.h"
#include "fixtures/test_host/TestHost.h"
#include "fixtures/test_host/host_root_proxy.h"
#include "foundation/ratio_reporter.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using tav::testing::HostRootProxy;
using tav::testing::OneLineBase64;
using tav::testing::TestHost;

TestHost& Host() {
  static TestHost* host = new TestHost();
  return *host;
}

// The render process with a page that has loaded the page library and a listener.
struct Page : tav::bench::EnginePage {
  Page() : EnginePage(Host().Name()) {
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

  CefRefPtr<CefV8Value> listener;
  CefRefPtr<CefV8Value> evalScript;
  CefRefPtr<CefV8Value> bridge;
  CefRefPtr<CefV8Value> callback;
};

Page& ThePage() {
  static Page* page = new Page();
  return *page;
}

// Collects the script garbage left so far before a run, so that no run pays for the garbage of
// the one before it (the runs are interleaved).
void CollectScriptGarbage() { v8::Isolate::GetCurrent()->LowMemoryNotification(); }

void BM_RawEvalScriptMessage(benchmark::State& state) {
  NSAutoreleasePool* outer = [NSAutoreleasePool new];
  id<TAVHtmlEngineIpcServerProtocol> server = HostRootProxy(Host());
  // The texts come as a page's script and a fresh id would, not as constant strings: the host
  // takes a text it has not seen before longer to read than one it has.
  const std::string script = "app.activeDocument.name";
  CollectScriptGarbage();
  for (auto _ : state) {
    const std::string id = CallbackStore::GenerateId();
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    [server evalScript:[NSString stringWithUTF8String:script.c_str()]
            internalID:[NSString stringWithUTF8String:id.c_str()]];
    [pool release];
  }
  [outer release];
}

// The ids of the page's records awaiting a result.
std::vector<std::string> AwaitedIds(const Page& page) {
  std::vector<std::string> ids;
  ktfoundation::thread::KTMutex::Scope lock(qorl::tavhtmlengine::callbackFnMapMutex);
  for (const auto& [id, record] : qorl::tavhtmlengine::g_callbackFnMap) {
    if (record.GetCallbackType() == qorl::tavhtmlengine::callback_type::kResult &&
        record.GetCallbackContext()->IsSame(page.context)) {
      ids.push_back(id);
    }
  }
  return ids;
}

// The answers, as the browser process would bring them: the records go with them.
void Answer(Page& page) {
  CefRefPtr<CefProcessMessage> answer = CefProcessMessage::Create("CallJavaScript");
  answer->GetArgumentList()->SetString(1, "Untitled-1");
  for (const std::string& id : AwaitedIds(page)) {
    answer->GetArgumentList()->SetString(0, id);
    page.renderer.DeliverProcessMessage(answer);
  }
}

void BM_PageEvalScript(benchmark::State& state) {
  Page& page = ThePage();
  const CefV8ValueList arguments = {CefV8Value::CreateString("app.activeDocument.name"),
                                    page.callback};
  // Answered every so many calls, outside the timing: stopping the clock costs more than a
  // little of the time it would leave out.
  constexpr int64_t kCallsPerAnswers = 64;
  int64_t calls = 0;
  CollectScriptGarbage();
  for (auto _ : state) {
    CefRefPtr<CefV8Value> result =
        page.evalScript->ExecuteFunctionWithContext(page.context, page.bridge, arguments);
    benchmark::DoNotOptimize(result);
    if (++calls % kCallsPerAnswers == 0) {
      state.PauseTiming();
      Answer(page);
      state.ResumeTiming();
    }
  }
  Answer(page);
  if (!AwaitedIds(page).empty()) state.SkipWithError("an answer found no record");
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
  CollectScriptGarbage();
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.renderer.DeliverProcessMessage(message));
  }
  CallbackStore::RemoveById(id);
  if (page.renderer.Eval(page.frame, "received > 0").text != "true") {
    state.SkipWithError("the listener was not called");
  }
}

// What V8 has to do for a delivery whatever the engine around it: run the parsing script of the
// event's text (made once here, by the engine's own escaping), call the listener with the object
// it gives, and clear the script's global.
void BM_EvaluateDeliveryScript(benchmark::State& state) {
  Page& page = ThePage();
  std::string literal;
  WriteEscapedString(EventText(), literal);
  std::string script = JS_CODE_PARSE_JSON_STRING;
  script.replace(script.find(JS_CODE_PARAMETER_FLAG), JS_CODE_PARAMETER_FLAG.size(), literal);
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  page.context->Enter();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  page.context->Exit();
  const v8::Local<v8::Function> listener =
      context->Global()
          ->Get(context, v8::String::NewFromUtf8Literal(isolate, "listener"))
          .ToLocalChecked()
          .As<v8::Function>();
  CollectScriptGarbage();
  for (auto _ : state) {
    v8::HandleScope iteration(isolate);
    v8::Context::Scope entered(context);
    v8::Local<v8::String> source =
        v8::String::NewFromUtf8(isolate, script.data(), v8::NewStringType::kNormal,
                                static_cast<int>(script.size()))
            .ToLocalChecked();
    // Named as the engine's scripts are, so that both find the same compiled script in V8's
    // cache whichever ran first.
    v8::ScriptOrigin origin(isolate, v8::String::Empty(isolate), 0);
    v8::Local<v8::Value> event = v8::Script::Compile(context, source, &origin)
                                     .ToLocalChecked()
                                     ->Run(context)
                                     .ToLocalChecked();
    v8::Local<v8::String> clean =
        v8::String::NewFromUtf8(isolate, JS_CODE_CLEAN_TEMP_RESULT.c_str()).ToLocalChecked();
    v8::Script::Compile(context, clean, &origin).ToLocalChecked()->Run(context).ToLocalChecked();
    benchmark::DoNotOptimize(listener->Call(context, v8::Undefined(isolate), 1, &event));
  }
  if (page.renderer.Eval(page.frame, "received > 0").text != "true") {
    state.SkipWithError("the listener was not called");
  }
}

BENCHMARK(BM_RawEvalScriptMessage);
BENCHMARK(BM_PageEvalScript);
BENCHMARK(BM_EvaluateDeliveryScript);
BENCHMARK(BM_DeliverEventToListener);

}  // namespace

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  using ktfoundation::bench::Goal;
  ThePage();
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {{"BM_PageEvalScript", "BM_RawEvalScriptMessage", Goal::RatioAtMost(1.05)},
       {"BM_DeliverEventToListener", "BM_EvaluateDeliveryScript", Goal::RatioAtMost(1.2)}});
  [pool release];
  return result;
}
