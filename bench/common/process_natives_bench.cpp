// Starting /bin/true from a page and hearing of its end: "CreateProcess" with its pipes, then
// "OnQuit" with an exit watcher that hands the call to the renderer thread, against
// IKTProcess::Launch and WaitFor of the same program. After the runs, the ratio (page / anchor).
#include <benchmark/benchmark.h>

#include <chrono>

#include "common/engine_page.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTString.h"
#include "foundation/ratio_reporter.h"
#include "foundation/system/IKTProcess.h"

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTString;
using ktfoundation::system::IKTProcess;

constexpr char kTrue[] = "/bin/true";

// A script function that counts its calls.
class Counter : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
               CefRefPtr<CefV8Value>&, CefString&) override {
    ++calls;
    return true;
  }
  int calls = 0;
  IMPLEMENT_REFCOUNTING(Counter);
};

// The real application's render process, with no host to talk to, and a page.
struct Page : tav::bench::EnginePage {
  Page() : counter(new Counter()) {
    context->Enter();
    createProcess = Value("tav.CreateProcess");
    onQuit = Value("tav.OnQuit");
    command = Value("['/bin/true']");
    ended = CefV8Value::CreateFunction("ended", counter);
    context->Exit();
  }

  CefRefPtr<Counter> counter;
  CefRefPtr<CefV8Value> createProcess;
  CefRefPtr<CefV8Value> onQuit;
  CefRefPtr<CefV8Value> command;
  CefRefPtr<CefV8Value> ended;
};

Page& ThePage() {
  static Page* page = new Page();
  return *page;
}

void BM_PageCreateProcessOnQuit(benchmark::State& state) {
  Page& page = ThePage();
  const CefV8ValueList launch = {page.command};
  for (auto _ : state) {
    const int before = page.counter->calls;
    CefRefPtr<CefV8Value> pid =
        page.createProcess->ExecuteFunctionWithContext(page.context, nullptr, launch);
    if (pid == nullptr || !pid->IsInt() || pid->GetIntValue() <= 0) {
      state.SkipWithError("the launch failed");
      break;
    }
    page.onQuit->ExecuteFunctionWithContext(page.context, nullptr, {pid, page.ended});
    if (!page.renderer.RunTasksUntil([&] { return page.counter->calls > before; },
                                     std::chrono::seconds(10))) {
      state.SkipWithError("the exit callback never came");
      break;
    }
  }
}

void BM_ProcessLaunchWait(benchmark::State& state) {
  IKTString* command = IKTString::UTF8String(kTrue);
  IKTList* arguments = IKTList::List(0, nullptr);
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    if (IKTProcess::Launch(command, arguments)->WaitFor()->ExitCode() != 0) {
      state.SkipWithError("the child failed");
    }
    pool->Dispose();
  }
}

BENCHMARK(BM_ProcessLaunchWait)->UseRealTime();
BENCHMARK(BM_PageCreateProcessOnQuit)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
  // Both fork the same process: one that has the render process and its page.
  ThePage();
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {{"BM_PageCreateProcessOnQuit/real_time", "BM_ProcessLaunchWait/real_time",
        ktfoundation::bench::Goal::RatioAtMost(1.5)}});
  root->Dispose();
  return result;
}
