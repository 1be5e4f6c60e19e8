// A host request through the server proxy against the same Distributed Objects message sent
// straight to the host's root proxy, both to a real host process. The proxy's own work, a Cocoa
// pool and the exception guard around the message, should stay within a few per cent of the
// round trip.
#import <Foundation/Foundation.h>

#include <memory>
#include <string>

#include "fixtures/test_host/TestHost.h"
#include "fixtures/test_host/host_root_proxy.h"
#include "foundation/ratio_reporter.h"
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

BENCHMARK(BM_RawMessage);
BENCHMARK(BM_ServerProxy);

}  // namespace

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {{"BM_ServerProxy", "BM_RawMessage", ktfoundation::bench::Goal::RatioAtMost(1.05)}});
  [pool release];
  return result;
}
