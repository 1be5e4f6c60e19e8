// The shared application of a browser-owning process keeps CEF's "handling send event" flag
// across real event dispatch: plain, nested and raising. Each test runs in a child of its own
// (the shared application is process-wide) with a real window under the X display.
#import <AppKit/AppKit.h>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cocoa/ObjCExceptionGuard.h"
#include "mac/src/TAVHtmlEngineApplication.h"

// What the window does with each event it is sent; set by the test.
static std::function<void(NSEvent*)> g_onEvent;

@interface TAVProbeWindow : NSWindow
@end

@implementation TAVProbeWindow
- (void)sendEvent:(NSEvent*)event {
  if (g_onEvent) g_onEvent(event);
}
@end

namespace {

// The flag as CEF reads it: on the shared application.
BOOL SharedHandling() { return [(id<CrAppProtocol>)NSApp isHandlingSendEvent]; }

void InChild(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    TAVInstallAbortingUncaughtExceptionHandler();
    body();
    [pool release];
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

struct Scene {
  Scene() {
    application = (TAVHtmlEngineApplication*)[TAVHtmlEngineApplication sharedApplication];
    window = [[TAVProbeWindow alloc] initWithContentRect:NSMakeRect(0, 0, 100, 100)
                                               styleMask:NSBorderlessWindowMask
                                                 backing:NSBackingStoreBuffered
                                                   defer:NO];
  }
  ~Scene() {
    g_onEvent = nullptr;
    [window close];
  }
  NSEvent* Click() const {
    return [NSEvent mouseEventWithType:NSLeftMouseDown
                              location:NSMakePoint(10, 10)
                         modifierFlags:0
                             timestamp:0
                          windowNumber:[window windowNumber]
                               context:nil
                           eventNumber:0
                            clickCount:1
                              pressure:1];
  }

  TAVHtmlEngineApplication* application;
  TAVProbeWindow* window;
};

TEST(ApplicationClass, IsTheSharedApplicationAndAdoptsCefsProtocols) {
  InChild([] {
    Scene scene;
    EXPECT_EQ(NSApp, scene.application);
    EXPECT_TRUE([scene.application isKindOfClass:[TAVHtmlEngineApplication class]]);
    EXPECT_TRUE([scene.application conformsToProtocol:@protocol(CefAppProtocol)]);
    EXPECT_TRUE([scene.application conformsToProtocol:@protocol(CrAppControlProtocol)]);
    EXPECT_TRUE([scene.application conformsToProtocol:@protocol(CrAppProtocol)]);
    EXPECT_FALSE([scene.application isHandlingSendEvent]);
  });
}

TEST(ApplicationClass, TheFlagIsSetWhileAnEventIsDispatchedAndRestoredAfter) {
  InChild([] {
    Scene scene;
    for (const BOOL before : {NO, YES}) {
      [scene.application setHandlingSendEvent:before];
      std::vector<BOOL> seen;
      g_onEvent = [&](NSEvent*) { seen.push_back(SharedHandling()); };
      [scene.application sendEvent:scene.Click()];
      EXPECT_EQ(seen, std::vector<BOOL>{YES});
      EXPECT_EQ([scene.application isHandlingSendEvent], before);
    }
  });
}

TEST(ApplicationClass, ANestedDispatchKeepsTheFlagUntilTheOuterOneEnds) {
  InChild([] {
    Scene scene;
    std::vector<BOOL> seen;
    int depth = 0;
    g_onEvent = [&](NSEvent* event) {
      if (++depth == 1) {
        [NSApp sendEvent:event];
        seen.push_back(SharedHandling());  // after the inner one returned
      } else {
        seen.push_back(SharedHandling());
      }
    };
    [scene.application sendEvent:scene.Click()];
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(seen, (std::vector<BOOL>{YES, YES}));
    EXPECT_FALSE([scene.application isHandlingSendEvent]);
  });
}

TEST(ApplicationClass, AnEventHandlerThatRaisesLeavesTheFlagRestored) {
  InChild([] {
    Scene scene;
    g_onEvent = [](NSEvent*) { [NSException raise:@"TAVProbe" format:@"handler failed"]; };
    NSException* raised =
        tav::cocoa::CatchNSException([&] { [scene.application sendEvent:scene.Click()]; });
    ASSERT_NE(raised, nil);
    EXPECT_STREQ([[raised name] UTF8String], "TAVProbe");
    EXPECT_FALSE([scene.application isHandlingSendEvent]);
  });
}

}  // namespace
