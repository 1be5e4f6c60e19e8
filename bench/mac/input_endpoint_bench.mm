// One mouse move from the host through the input endpoint to the recorded browser call, against
// an empty message with the same encoding to the same browser-side process: the endpoint's own
// work (the handler, the guard, the conversion, the event) should stay within a few per cent of
// the Distributed Objects round trip. The render process writes its log into a private home
// folder, never the real one.
#import <Foundation/Foundation.h>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/endpoint_browser/EndpointBrowser.h"
#include "foundation/ratio_reporter.h"
#include "tests/common/home_namespace.h"

namespace {

using tav::testing::EndpointBrowser;

EndpointBrowser* g_browser = nullptr;

void BM_RawMouseMove(benchmark::State& state) {
  id<TAVEndpointBrowserControl> anchor = g_browser->Control();
  for (auto _ : state) {
    [anchor mouseMoved:CGPointMake(10, 20) modifierFlags:0 screenPoint:CGPointMake(1, 2)];
  }
}

void BM_EndpointMouseMove(benchmark::State& state) {
  id<TAVHtmlEngineIpcClientProtocol> endpoint = g_browser->Endpoint();
  for (auto _ : state) {
    [endpoint mouseMoved:CGPointMake(10, 20) modifierFlags:0 screenPoint:CGPointMake(1, 2)];
  }
  // After the timed loop: the handler's location call and the browser's move event, per move.
  if (g_browser->Calls().size() != 2 * static_cast<size_t>(state.iterations())) {
    state.SkipWithError("the moves did not all reach the browser");
  }
}

BENCHMARK(BM_RawMouseMove)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EndpointMouseMove)->MinTime(0.5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string folder = fs::temp_directory_path() / "tav-bench-home-XXXXXX";
  const std::string home = tav::testing::UserDatabaseHome();
  if (home.empty() || mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "input endpoint bench: no private home folder\n");
    return 1;
  }
  const std::string failed = tav::testing::EnterPrivateHome(folder, home);
  if (!failed.empty()) {
    std::fprintf(stderr, "input endpoint bench: %s\n", failed.c_str());
    return 1;
  }
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  int result = 0;
  {
    EndpointBrowser browser("tav-nobody-" + std::to_string(getpid()));
    g_browser = &browser;
    result = ktfoundation::bench::RunWithRatios(argc, argv,
                                                {{"BM_EndpointMouseMove/min_time:0.500/real_time",
                                                  "BM_RawMouseMove/min_time:0.500/real_time"}});
    g_browser = nullptr;
  }
  [pool release];
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}
