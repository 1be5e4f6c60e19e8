// A host request through the server proxy against the same Distributed Objects message sent
// straight to the host's root proxy, both to a real host process. After the runs, the ratio
// (proxy / raw); the proxy's own work, a Cocoa pool and the exception guard around the message,
// should stay within a few per cent of the round trip.
#import <Foundation/Foundation.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_host/TestHost.h"
#include "fixtures/test_host/host_root_proxy.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace {

using qorl::tavhtmlengine::IIPCManager;
using tav::testing::HostRootProxy;
using tav::testing::TestHost;

const char kEnvironment[] = "{\"os\":\"linux\",\"locale\":\"en_US\",\"version\":\"8.0.0\"}";

TestHost& Host() {
  static TestHost* host = [] {
    auto* started = new TestHost();
    started->AnswerText("getHostEnvironment", kEnvironment);
    return started;
  }();
  return *host;
}

void BM_RawMessage(benchmark::State& state) {
  NSAutoreleasePool* outer = [NSAutoreleasePool new];
  id<TAVHtmlEngineIpcServerProtocol> server = HostRootProxy(Host());
  std::string environment;
  for (auto _ : state) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    NSString* answer = [server getHostEnvironment];
    if (answer != nil) environment = [answer UTF8String];
    [pool release];
    benchmark::DoNotOptimize(environment);
  }
  if (environment != kEnvironment) state.SkipWithError("wrong answer");
  [outer release];
}

void BM_ServerProxy(benchmark::State& state) {
  NSAutoreleasePool* outer = [NSAutoreleasePool new];
  std::unique_ptr<IIPCManager> link(IIPCManager::Create(Host().Name().c_str(), "bench"));
  std::string environment;
  for (auto _ : state) {
    link->GetServerProxy()->GetHostEnvironment(environment);
    benchmark::DoNotOptimize(environment);
  }
  if (environment != kEnvironment) state.SkipWithError("wrong answer");
  [outer release];
}

// A round trip's time drifts with the load of the machine: many short runs of the two, shuffled
// together (see main), and their medians compared.
BENCHMARK(BM_RawMessage)->MinTime(0.05)->Repetitions(30)->ReportAggregatesOnly(true);
BENCHMARK(BM_ServerProxy)->MinTime(0.05)->Repetitions(30)->ReportAggregatesOnly(true);

// Prints as the console does and keeps the medians for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
          !run.error_occurred) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio() const {
    auto proxy = times_.find("BM_ServerProxy");
    auto raw = times_.find("BM_RawMessage");
    if (proxy == times_.end() || raw == times_.end() || raw->second <= 0) return;
    std::printf("\nratio of medians (server proxy / raw message): %.3fx\n",
                proxy->second / raw->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);  // a later flag of the caller's still wins
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  [pool release];
  return 0;
}
