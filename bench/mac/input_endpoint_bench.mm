// The host's input through the input endpoint in the browser-side test program, each against
// the same messages with the same encodings to that process doing no more than they must; the
// endpoint's own work should stay within a few per cent of the Distributed Objects traffic:
// - one mouse move (the handler, the guard, the conversion, the event) against an empty message;
// - one plain key press: the key-event bracket with the input context's insertText: between
//   (the dummy composition, its cancel, the key-down and character events) against the same
//   three messages whose bracket reads of the host's event what passing the key on needs;
// - the four-argument key-down against an empty message.
// The render process writes its log into a private home folder, never the real one.
#import <AppKit/AppKit.h>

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

NSEvent* LetterA() {
  return [NSEvent keyEventWithType:NSKeyDown
                          location:NSMakePoint(0, 0)
                     modifierFlags:0
                         timestamp:0
                      windowNumber:0
                           context:nil
                        characters:@"a"
       charactersIgnoringModifiers:@"a"
                         isARepeat:NO
                           keyCode:0];
}

// A key press as the host makes it, to the endpoint or to the anchor.
template <typename Receiver>
void Press(Receiver receiver, NSEvent* event) {
  [receiver HandleKeyEventBeforeTextInputClient:event];
  [receiver insertText:@"a" replacementRange:NSMakeRange(NSNotFound, 0)];
  [receiver HandleKeyEventAfterTextInputClient:event];
}

void BM_RawKeyPress(benchmark::State& state) {
  id<TAVEndpointBrowserControl> anchor = g_browser->Control();
  NSEvent* event = LetterA();
  for (auto _ : state) Press(anchor, event);
}

void BM_EndpointKeyPress(benchmark::State& state) {
  id<TAVHtmlEngineIpcClientProtocol> endpoint = g_browser->Endpoint();
  NSEvent* event = LetterA();
  for (auto _ : state) Press(endpoint, event);
  // The dummy composition, its cancel, the key-down and the character, per press.
  if (g_browser->Calls().size() != 4 * static_cast<size_t>(state.iterations())) {
    state.SkipWithError("the presses did not all reach the browser");
  }
}

void BM_RawKeyDown(benchmark::State& state) {
  id<TAVEndpointBrowserControl> anchor = g_browser->Control();
  for (auto _ : state) {
    benchmark::DoNotOptimize([anchor keyDown:0
                                   character:'a'
                  characterIgnoringModifiers:'a'
                               modifierFlags:0]);
  }
}

void BM_EndpointKeyDown(benchmark::State& state) {
  id<TAVHtmlEngineIpcClientProtocol> endpoint = g_browser->Endpoint();
  for (auto _ : state) {
    benchmark::DoNotOptimize([endpoint keyDown:0
                                     character:'a'
                    characterIgnoringModifiers:'a'
                                 modifierFlags:0]);
  }
  // The key-down and the character, per key.
  if (g_browser->Calls().size() != 2 * static_cast<size_t>(state.iterations())) {
    state.SkipWithError("the keys did not all reach the browser");
  }
}

BENCHMARK(BM_RawMouseMove)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EndpointMouseMove)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_RawKeyPress)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EndpointKeyPress)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_RawKeyDown)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EndpointKeyDown)->MinTime(0.5)->UseRealTime();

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
    using ktfoundation::bench::Goal;
    result = ktfoundation::bench::RunWithRatios(
        argc, argv,
        {{"BM_EndpointMouseMove/real_time", "BM_RawMouseMove/real_time", Goal::RatioAtMost(1.05)},
         {"BM_EndpointKeyPress/real_time", "BM_RawKeyPress/real_time", Goal::RatioAtMost(1.1)},
         {"BM_EndpointKeyDown/real_time", "BM_RawKeyDown/real_time", Goal::RatioAtMost(1.1)}});
    g_browser = nullptr;
  }
  [pool release];
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}
