// A script's call of a native function through the layer (a CefV8Handler behind
// CefV8Value::CreateFunction, and an extension's "native function"), against a plain V8
// function callback, in the same context.
#include <v8-function.h>
#include <v8-isolate.h>
#include <v8-script.h>

#include "foundation/ratio_reporter.h"
#include "include/cef_app.h"
#include "include/cef_v8.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

constexpr int kCallsPerRun = 1000;

// Answers its first argument, as the natives of an engine answer a status.
class EchoHandler : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    if (!arguments.empty()) retval = arguments[0];
    return true;
  }
  IMPLEMENT_REFCOUNTING(EchoHandler);
};

class BenchApp : public CefApp, public CefRenderProcessHandler {
 public:
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnWebKitInitialized() override {
    CefRegisterExtension("bench",
                         "var bench; if (!bench) bench = {};"
                         "(function () { native function Echo(); bench.extensionEcho = Echo; })();",
                         new EchoHandler());
  }
  IMPLEMENT_REFCOUNTING(BenchApp);
};

void PlainEcho(const v8::FunctionCallbackInfo<v8::Value>& info) {
  if (info.Length() > 0) info.GetReturnValue().Set(info[0]);
}

// One render process for the whole run, with the three functions in its main frame.
struct Page {
  Page() : renderer(new BenchApp()) {
    frame = renderer.CreateFrame("main");
    CefRefPtr<CefV8Context> context = frame->GetV8Context();
    context->Enter();
    context->GetGlobal()->SetValue("handlerEcho",
                                   CefV8Value::CreateFunction("handlerEcho", new EchoHandler()),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
    v8::Isolate* isolate = v8::Isolate::GetCurrent();
    {
      v8::HandleScope scope(isolate);
      v8::Local<v8::Context> v8_context = isolate->GetCurrentContext();
      v8_context->Global()
          ->Set(v8_context, v8::String::NewFromUtf8Literal(isolate, "plainEcho"),
                v8::Function::New(v8_context, PlainEcho).ToLocalChecked())
          .Check();
    }
    context->Exit();
    // One loop per function, so that what the compiler learnt from calling one function does
    // not change how fast another is called; each warmed up before any run.
    for (const char* function : {"plainEcho", "handlerEcho", "bench.extensionEcho"}) {
      renderer.Eval(frame, "function " + LoopName(function) +
                               "(n) { var s = 0; for (var i = 0; i < n; ++i) s += " + function +
                               "(i); return s; }");
      renderer.Eval(frame, LoopCall(function));
    }
  }

  static std::string LoopName(const std::string& function) {
    std::string name = "loop_" + function;
    for (char& c : name) {
      if (c == '.') c = '_';
    }
    return name;
  }

  static std::string LoopCall(const std::string& function) {
    return LoopName(function) + "(" + std::to_string(kCallsPerRun) + ")";
  }

  void Run(benchmark::State& state, const char* function) {
    const std::string code = LoopCall(function);
    for (auto _ : state) {
      const tav::cef::ScriptResult result = renderer.Eval(frame, code);
      if (!result.ok) state.SkipWithError(result.exception.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
  }

  tav::cef::InProcessRenderer renderer;
  CefRefPtr<CefFrame> frame;
};

Page& ThePage() {
  static Page* page = new Page();
  return *page;
}

void BM_PlainV8Callback(benchmark::State& state) { ThePage().Run(state, "plainEcho"); }
void BM_CefV8Handler(benchmark::State& state) { ThePage().Run(state, "handlerEcho"); }
void BM_CefExtensionNative(benchmark::State& state) { ThePage().Run(state, "bench.extensionEcho"); }

BENCHMARK(BM_PlainV8Callback);
BENCHMARK(BM_CefV8Handler);
BENCHMARK(BM_CefExtensionNative);

}  // namespace

int main(int argc, char** argv) {
  ThePage();  // made, and its loops warmed up, before the first run, whichever it is
  return ktfoundation::bench::RunWithRatios(
      argc, argv,
      {{"BM_CefV8Handler", "BM_PlainV8Callback"}, {"BM_CefExtensionNative", "BM_PlainV8Callback"}});
}
