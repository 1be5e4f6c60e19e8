// What platform/cocoa adds to GNUstep's AppKit, against real windows on the X display.
#import <AppKit/AppKit.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "cocoa/AppKitAdditions.h"
#include "common/watchdog.h"
#include "fixtures/appkit/ModalUser.h"
#include "fixtures/appkit/PanelFolder.h"
#include "fixtures/x11/FrontWindow.h"
#include "fixtures/x11/XUser.h"

namespace {

using tav::testing::ClickButton;
using tav::testing::FindViews;
using tav::testing::FrontWindow;
using tav::testing::ModalUser;
using tav::testing::PanelFolder;
using tav::testing::Text;
using tav::testing::XUser;

constexpr std::chrono::seconds kWait{10};

#if defined(__SANITIZE_THREAD__)
// The additions change GNUstep's classes from +load, which the runtime runs under its own lock:
// calling Foundation there, which takes its locks first and the runtime's after, is a lock-order
// inversion. This program starts without one, with no suppressions to hide it.
TEST(AppKitLoadTest, TheAdditionsLoadWithoutFoundationUnderTheRuntimesLock) {
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  FILE* listing =
      popen(("TSAN_OPTIONS= '" + std::string(self) + "' --gtest_list_tests 2>&1").c_str(), "r");
  ASSERT_NE(listing, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, listing)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(listing), 0) << output;
  EXPECT_NE(output.find("TheAdditionsLoadWithoutFoundationUnderTheRuntimesLock"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("ThreadSanitizer"), std::string::npos) << output;
}
#endif

// Handles the application's events until |done| answers true or the wait is over.
bool HandleEventsUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kWait;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                        untilDate:[NSDate dateWithTimeIntervalSinceNow:0.05]
                                           inMode:NSDefaultRunLoopMode
                                          dequeue:YES];
    if (event != nil) [NSApp sendEvent:event];
    [pool release];
  }
  return true;
}

class AppKitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { [NSApplication sharedApplication]; }
  void TearDown() override { [pool_ release]; }

  NSWindow* Window(NSString* title) {
    NSWindow* window = [[[NSWindow alloc] initWithContentRect:NSMakeRect(300, 300, 320, 120)
                                                    styleMask:NSTitledWindowMask
                                                      backing:NSBackingStoreBuffered
                                                        defer:NO] autorelease];
    [window setReleasedWhenClosed:NO];
    [window setTitle:title];
    return window;
  }

  NSAutoreleasePool* pool_ = [NSAutoreleasePool new];
  // The workspace and the windows wait for servers outside the test without a limit of their own.
  tav::testing::Watchdog watchdog_{std::chrono::seconds(60), "a test of real windows"};
};

// An application that never ran its loop knows its key window, so key presses reach it.
TEST_F(AppKitTest, TheKeyWindowGetsWhatIsTyped) {
  NSWindow* window = Window(@"Typing target");
  NSTextField* field =
      [[[NSTextField alloc] initWithFrame:NSMakeRect(10, 40, 200, 24)] autorelease];
  [[window contentView] addSubview:field];
  [window makeKeyAndOrderFront:nil];
  [NSApp activateIgnoringOtherApps:YES];
  ASSERT_TRUE(HandleEventsUntil([&] { return [NSApp keyWindow] == window; }));
  [window makeFirstResponder:field];

  XUser user;
  ASSERT_TRUE(user.WaitForWindow("Typing target", kWait));
  user.Type("Typed text");
  EXPECT_TRUE(HandleEventsUntil([&] { return [[field stringValue] isEqual:@"Typed text"]; }))
      << Text([field stringValue]);

  [window close];
  EXPECT_TRUE(HandleEventsUntil([&] { return [NSApp keyWindow] == nil; }));
}

TEST_F(AppKitTest, TheCurrentApplicationIsThisProcess) {
  NSRunningApplication* current = [NSRunningApplication currentApplication];
  ASSERT_NE(current, nil);
  EXPECT_EQ([current processIdentifier], getpid());
  EXPECT_EQ(Text([current localizedName]), Text([[NSProcessInfo processInfo] processName]));
  char executable[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
  EXPECT_EQ(Text([[current executableURL] path]), executable);
  EXPECT_FALSE([current isTerminated]);
  EXPECT_TRUE(
      [current isEqual:[NSRunningApplication runningApplicationWithProcessIdentifier:getpid()]]);
}

TEST_F(AppKitTest, AProcessThatIsGoneHasNoRunningApplication) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  NSRunningApplication* running =
      [NSRunningApplication runningApplicationWithProcessIdentifier:child];
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_TRUE([running isTerminated]);
  EXPECT_EQ([NSRunningApplication runningApplicationWithProcessIdentifier:child], nil);
  EXPECT_FALSE([running activateWithOptions:NSApplicationActivateIgnoringOtherApps]);
}

// The front application is the one whose window has the keyboard focus; activating it again
// gives the focus back to that window.
TEST_F(AppKitTest, TheMenuBarOwnerIsTheApplicationWithTheFocusAndGetsItBack) {
  XUser user;
  FrontWindow other("Other application");
  ASSERT_EQ(user.FocusedWindow(), other.window());
  NSRunningApplication* front = [[NSWorkspace sharedWorkspace] menuBarOwningApplication];
  ASSERT_NE(front, nil);
  EXPECT_EQ([front processIdentifier], other.pid());
  EXPECT_TRUE([front isActive]);
  EXPECT_TRUE([front ownsMenuBar]);

  NSWindow* window = Window(@"This application");
  [window makeKeyAndOrderFront:nil];
  [[NSRunningApplication currentApplication]
      activateWithOptions:NSApplicationActivateIgnoringOtherApps];
  ASSERT_TRUE(HandleEventsUntil([&] {
    return [[[NSWorkspace sharedWorkspace] menuBarOwningApplication] processIdentifier] == getpid();
  }));
  EXPECT_FALSE([front isActive]);
  EXPECT_EQ(user.FocusedWindow(), *user.FindWindow("This application"));

  EXPECT_TRUE([front activateWithOptions:NSApplicationActivateAllWindows |
                                         NSApplicationActivateIgnoringOtherApps]);
  EXPECT_TRUE(HandleEventsUntil([&] { return user.FocusedWindow() == other.window(); }));
  EXPECT_EQ([[[NSWorkspace sharedWorkspace] menuBarOwningApplication] processIdentifier],
            other.pid());
  [window close];
}

// The focus went to no window (the window that had it went away, say) before the application heard
// of it, so it may still take itself for active. Activating it gives its key window the focus.
TEST_F(AppKitTest, ActivatingTakesTheFocusThatNoWindowHas) {
  XUser user;
  NSWindow* window = Window(@"Takes the focus");
  [window makeKeyAndOrderFront:nil];
  [NSApp activateIgnoringOtherApps:YES];
  const std::optional<unsigned long> x = user.WaitForWindow("Takes the focus", kWait);
  ASSERT_TRUE(x);
  ASSERT_TRUE(HandleEventsUntil([&] { return user.FocusedWindow() == *x; }));

  user.FocusRoot();
  ASSERT_EQ(user.FocusedWindow(), 0u);
  [NSApp activateIgnoringOtherApps:YES];
  EXPECT_TRUE(HandleEventsUntil([&] { return user.FocusedWindow() == *x; }));
  [window close];
}

TEST_F(AppKitTest, NoFocusNoMenuBarOwner) {
  XUser user;
  {
    FrontWindow other("Gone soon");
    ASSERT_EQ(user.FocusedWindow(), other.window());
  }
  // Its window went with it, and the focus to the root window.
  EXPECT_EQ([[NSWorkspace sharedWorkspace] menuBarOwningApplication], nil);
}

struct AlertLayout {
  NSSize content;
  CGFloat buttonsTop = 0;
  CGFloat buttonsRightMargin = 0;
  NSInteger answer = 0;
  NSRect accessory = NSZeroRect;
  bool accessoryInside = false;
  bool overlaps = false;
};

// Runs an alert with two buttons and the accessory view, if any, and answers with "OK".
AlertLayout RunAlert(NSView* accessory) {
  NSAlert* alert = [[[NSAlert alloc] init] autorelease];
  [alert setMessageText:@"Message"];
  [alert setInformativeText:@"Informative text"];
  [alert addButtonWithTitle:@"Cancel"];
  [alert addButtonWithTitle:@"OK"];
  if (accessory != nil) [alert setAccessoryView:accessory];
  EXPECT_EQ([alert accessoryView], accessory);
  AlertLayout layout;
  ModalUser user({[&](NSWindow* panel) {
    NSView* content = [panel contentView];
    layout.content = [content frame].size;
    NSArray* subviews = [content subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i) {
      NSView* view = [subviews objectAtIndex:i];
      if ([view isKindOfClass:[NSButton class]] && [(NSButton*)view tag] >= 1000) {
        layout.buttonsTop = std::max(layout.buttonsTop, NSMaxY([view frame]));
        layout.buttonsRightMargin = layout.content.width - NSMaxX([view frame]);
      }
    }
    layout.accessoryInside = accessory != nil && [accessory superview] == content;
    if (layout.accessoryInside) {
      layout.accessory = [accessory frame];
      for (NSUInteger i = 0; i < [subviews count]; ++i) {
        NSView* view = [subviews objectAtIndex:i];
        if (view != accessory && NSIntersectsRect([view frame], layout.accessory)) {
          layout.overlaps = true;
        }
      }
    }
    ClickButton(panel, "OK");
    return true;
  }});
  layout.answer = [alert runModal];
  EXPECT_TRUE(user.Done());
  return layout;
}

TEST_F(AppKitTest, AnAlertMakesRoomForItsAccessoryView) {
  const AlertLayout plain = RunAlert(nil);
  EXPECT_EQ(plain.answer, NSAlertSecondButtonReturn);

  NSView* fields = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 321, 52)] autorelease];
  const AlertLayout with = RunAlert(fields);
  EXPECT_EQ(with.answer, NSAlertSecondButtonReturn);
  ASSERT_TRUE(with.accessoryInside);
  EXPECT_FALSE(with.overlaps);
  EXPECT_EQ(with.content.height, plain.content.height + 52 + 8);
  EXPECT_GE(NSMinY(with.accessory), with.buttonsTop);
  EXPECT_TRUE(
      NSContainsRect(NSMakeRect(0, 0, with.content.width, with.content.height), with.accessory));

  NSView* wide = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 600, 30)] autorelease];
  const AlertLayout widened = RunAlert(wide);
  EXPECT_EQ(widened.content.width, 600 + 2 * 8);
  EXPECT_EQ(widened.buttonsRightMargin, plain.buttonsRightMargin);
  EXPECT_FALSE(widened.overlaps);

  // Another alert does not inherit the view.
  const AlertLayout after = RunAlert(nil);
  EXPECT_EQ(after.content.height, plain.content.height);
}

// The name set before the panel runs is in its field while it runs, and is what the user saves.
TEST_F(AppKitTest, ASavePanelKeepsThePresetName) {
  PanelFolder folder;
  NSSavePanel* panel = [NSSavePanel savePanel];
  [panel setDirectoryURL:[NSURL fileURLWithPath:[NSString
                                                    stringWithUTF8String:folder.path().c_str()]]];
  [panel setNameFieldStringValue:@"kept.txt"];
  std::string shown;
  ModalUser user({[&](NSWindow* modal) {
    shown = Text([panel nameFieldStringValue]);
    ClickButton(modal, "OK");
    return true;
  }});
  EXPECT_EQ([panel runModal], NSModalResponseOK);
  EXPECT_EQ(shown, "kept.txt");
  EXPECT_EQ(Text([[panel URL] path]), folder / "kept.txt");
}

TEST_F(AppKitTest, APanelsPromptIsItsDefaultButtonsTitle) {
  PanelFolder folder;
  for (NSSavePanel* panel : {[NSSavePanel savePanel], (NSSavePanel*)[NSOpenPanel openPanel]}) {
    [panel setDirectoryURL:[NSURL fileURLWithPath:[NSString
                                                      stringWithUTF8String:folder.path().c_str()]]];
    [panel setPrompt:@"Keep"];
    [panel setNameFieldLabel:@"Call it:"];
    EXPECT_EQ(Text([panel prompt]), "Keep");
    std::string label;
    size_t keepButtons = 0;
    ModalUser user({[&](NSWindow* modal) {
      keepButtons = FindViews(modal, "NSButton", "Keep").size();
      label = Text([panel nameFieldLabel]);
      ClickButton(modal, "Cancel");
      return true;
    }});
    EXPECT_EQ([panel runModal], NSModalResponseCancel);
    EXPECT_EQ(keepButtons, 1u) << Text(NSStringFromClass([panel class]));
    EXPECT_EQ(label, "Call it:");
  }
}

// +savePanel and +openPanel may hand out the same panel again: what one use set shows in no later
// one.
TEST_F(AppKitTest, APanelForAnotherUseShowsNoPromptOrNameOfTheLastOne) {
  const std::function<NSSavePanel*()> panels[] = {
      [] { return [NSSavePanel savePanel]; },
      [] { return static_cast<NSSavePanel*>([NSOpenPanel openPanel]); },
  };
  for (const auto& panel : panels) {
    NSSavePanel* last = panel();
    const std::string prompt = Text([last prompt]);
    [last setPrompt:@"Keep"];
    [last setNameFieldStringValue:@"last.txt"];
    NSSavePanel* next = panel();
    EXPECT_EQ(Text([next prompt]), prompt) << Text(NSStringFromClass([next class]));
    EXPECT_EQ(Text([next nameFieldStringValue]), "") << Text(NSStringFromClass([next class]));
  }
}

}  // namespace
