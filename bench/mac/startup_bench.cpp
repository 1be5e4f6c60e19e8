// The executable's start-up as a render process, from its launch to its first ready script
// context (host link, log file, extension script, bridge object), against a minimal render
// process on the same layer that also starts Foundation and looks up the host: the difference is
// what the engine adds. The executable writes its log file into a private home folder, never the
// real one.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/src/utils/encoding_util.h"
#include "fixtures/test_host/TestHost.h"
#include "foundation/ratio_reporter.h"
#include "tav_cef/RenderProcessDriver.h"
#include "tests/common/home_namespace.h"

namespace {

using tav::cef::LaunchOptions;
using tav::cef::RenderProcessDriver;
using tav::cef::Switch;

bool g_privateHome = false;

tav::testing::TestHost& Host() {
  static tav::testing::TestHost* host = new tav::testing::TestHost();
  return *host;
}

// Launch, one frame, one script that answers once the context is ready, and the end.
void StartToFirstContext(benchmark::State& state, const LaunchOptions& options, const char* probe) {
  for (auto _ : state) {
    RenderProcessDriver driver(options);
    const tav::cef::FrameId frame = driver.CreateFrame("main");
    if (driver.Eval(frame, probe).text != "true") {
      state.SkipWithError("the context was not ready");
      break;
    }
    state.PauseTiming();
    driver.Finish(0);
    state.ResumeTiming();
  }
}

void BM_MinimalStartUp(benchmark::State& state) {
  LaunchOptions options;
  options.executable = TAV_MINIMAL_RENDERER;
  options.arguments = {"--type=renderer", Switch("params_serverid", Host().Name())};
  StartToFirstContext(state, options, "typeof Object === 'function'");
}

void BM_HelperStartUp(benchmark::State& state) {
  if (!g_privateHome) {
    state.SkipWithError("no private home folder for the log file");
    return;
  }
  LaunchOptions options;
  options.executable = TAV_HELPER_PATH;
  options.arguments = {
      "--type=renderer",
      Switch("params_serverid", Host().Name()),
      Switch("params_clientid", "bench-" + std::to_string(getpid())),
      Switch("params_extensionid", "ext"),
      Switch("params_tdid", "A"),
      Switch("params_tdversion", "1.0"),
      Switch("params_loglevel", "3"),
      Switch("params_commandline",
             qorl::tavhtmlengine::util::encoding::EncodeBase64(R"(["--disable-gpu","lang=de"])")),
  };
  StartToFirstContext(state, options,
                      "typeof __zemra_tav__ === 'object' && typeof tav === 'object'");
}

BENCHMARK(BM_MinimalStartUp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelperStartUp)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string folder = fs::temp_directory_path() / "tav-bench-home-XXXXXX";
  const std::string home = tav::testing::UserDatabaseHome();
  if (!home.empty() && mkdtemp(folder.data()) != nullptr) {
    const std::string failed = tav::testing::EnterPrivateHome(folder, home);
    g_privateHome = failed.empty();
    if (!g_privateHome) std::fprintf(stderr, "start-up bench: %s\n", failed.c_str());
  }
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {{"BM_HelperStartUp/real_time", "BM_MinimalStartUp/real_time",
        ktfoundation::bench::Goal::AddsLessThanMs(5)}});
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}
