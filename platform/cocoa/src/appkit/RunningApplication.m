// Running applications as Cocoa has them. GNUstep's NSRunningApplication answers nil for
// +currentApplication and for every process id, and NSWorkspace has no -menuBarOwningApplication.
// Here an application is a process; the one that owns the menu bar is the one whose window has
// the keyboard focus (on X, where every application shows its own menus), and activating another
// application gives the focus back to the window it had when it was found in front, or else to
// its topmost window. The own application activates through NSApp, as Cocoa's does.
#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSDisplayServer.h>

#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include "MethodReplacement.h"
#include "X11Focus.h"
#include "cocoa/AppKitAdditions.h"

const int TAVRunningApplicationLinked = 1;

@interface TAVRunningApplication : NSRunningApplication {
  pid_t _pid;
  unsigned long _frontWindow;
}
- (id)initWithProcessIdentifier:(pid_t)pid frontWindow:(unsigned long)window;
@end

static BOOL IsSelf(pid_t pid) { return pid == getpid(); }

static BOOL ProcessExists(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// A file of /proc/<pid>/ as text, without the line feed at its end; nil when it cannot be read.
static NSString* ProcFile(pid_t pid, const char* name) {
  NSString* path = [NSString stringWithFormat:@"/proc/%d/%s", (int)pid, name];
  NSString* text = [NSString stringWithContentsOfFile:path
                                             encoding:NSUTF8StringEncoding
                                                error:NULL];
  return [text stringByTrimmingCharactersInSet:[NSCharacterSet newlineCharacterSet]];
}

@implementation TAVRunningApplication

- (id)initWithProcessIdentifier:(pid_t)pid frontWindow:(unsigned long)window {
  if ((self = [super init]) != nil) {
    _pid = pid;
    _frontWindow = window;
  }
  return self;
}

- (pid_t)processIdentifier {
  return _pid;
}

- (NSString*)localizedName {
  return IsSelf(_pid) ? [[NSProcessInfo processInfo] processName] : ProcFile(_pid, "comm");
}

- (NSString*)bundleIdentifier {
  return IsSelf(_pid) ? [[NSBundle mainBundle] bundleIdentifier] : nil;
}

- (NSURL*)bundleURL {
  return IsSelf(_pid) ? [NSURL fileURLWithPath:[[NSBundle mainBundle] bundlePath]] : nil;
}

- (NSURL*)executableURL {
  NSString* path = [[NSFileManager defaultManager]
      pathContentOfSymbolicLinkAtPath:[NSString stringWithFormat:@"/proc/%d/exe", (int)_pid]];
  return path != nil ? [NSURL fileURLWithPath:path] : nil;
}

- (BOOL)isTerminated {
  return !ProcessExists(_pid);
}

- (BOOL)isFinishedLaunching {
  return ![self isTerminated];
}

- (BOOL)isActive {
  if (IsSelf(_pid)) return NSApp != nil && [NSApp isActive];
  pid_t owner = 0;
  unsigned long window = 0;
  return TAVX11FocusOwner(&owner, &window) && owner == _pid;
}

- (BOOL)ownsMenuBar {
  return [self isActive];
}

- (BOOL)activateWithOptions:(NSApplicationActivationOptions)options {
  if (IsSelf(_pid)) {
    NSApplication* app = [NSApplication sharedApplication];
    if (options & NSApplicationActivateAllWindows) {
      NSArray* windows = [app windows];
      for (NSUInteger i = 0; i < [windows count]; ++i) {
        NSWindow* window = [windows objectAtIndex:i];
        if ([window isVisible]) [window orderFront:nil];
      }
    }
    [app activateIgnoringOtherApps:(options & NSApplicationActivateIgnoringOtherApps) != 0];
    // GNUstep may still take itself for active after another application took the focus, and
    // then leaves the focus where it is: it goes to the key window.
    pid_t owner = 0;
    unsigned long focused = 0;
    NSWindow* key = [app keyWindow] != nil ? [app keyWindow] : [app mainWindow];
    if (key != nil && !(TAVX11FocusOwner(&owner, &focused) && owner == _pid)) {
      TAVX11Focus(
          _pid, (unsigned long)(uintptr_t)[GSServerForWindow(key) windowDevice:[key windowNumber]],
          0);
    }
    return YES;
  }
  if ([self isTerminated]) return NO;
  return TAVX11Focus(_pid, _frontWindow, (options & NSApplicationActivateAllWindows) != 0) != 0;
}

- (BOOL)isEqual:(id)other {
  return [other isKindOfClass:[NSRunningApplication class]] && [other processIdentifier] == _pid;
}

- (NSUInteger)hash {
  return (NSUInteger)_pid;
}

- (NSString*)description {
  return [NSString stringWithFormat:@"<%@ %d %@>", NSStringFromClass([self class]), (int)_pid,
                                    [self localizedName]];
}

@end

static IMP originalActivate;

// Another process's window has the keyboard focus, or no window has it (the one that had it went
// away).
static BOOL FocusIsNotOurs(void) {
  pid_t owner = 0;
  unsigned long window = 0;
  return !TAVX11FocusOwner(&owner, &window) || owner != getpid();
}

static unsigned long XWindowOf(NSWindow* window) {
  return (unsigned long)(uintptr_t)[GSServerForWindow(window) windowDevice:[window windowNumber]];
}

// A window that becomes key while no window of ours has the focus takes it: GNUstep does not
// always tell the X server when it makes a window key in an application that was active before.
@interface TAVKeyWindowFocus : NSObject
+ (void)windowDidBecomeKey:(NSNotification*)notification;
@end

@implementation TAVKeyWindowFocus
+ (void)windowDidBecomeKey:(NSNotification*)notification {
  NSWindow* window = [notification object];
  if ([NSApp isActive] && FocusIsNotOurs()) TAVX11Focus(getpid(), XWindowOf(window), 0);
}
@end

@implementation NSApplication (TAVActivation)

+ (void)load {
  originalActivate = TAVReplacedImplementation(self, @selector(activateIgnoringOtherApps:));
}

// GNUstep takes itself for active until it has handled the focus leaving its windows; activated
// again before that, it does nothing, and the window it makes key next does not get the focus.
// It starts over when no window of ours has the focus, whether another process's has it or none.
- (void)activateIgnoringOtherApps:(BOOL)flag {
  static BOOL following;
  if (!following) {
    following = YES;
    [[NSNotificationCenter defaultCenter] addObserver:[TAVKeyWindowFocus class]
                                             selector:@selector(windowDidBecomeKey:)
                                                 name:NSWindowDidBecomeKeyNotification
                                               object:nil];
  }
  if ([self isActive] && FocusIsNotOurs()) [self deactivate];
  TAV_ORIGINAL(void (*)(id, SEL, BOOL), originalActivate)(self, _cmd, flag);
  NSWindow* key = [self keyWindow];
  if (key != nil && FocusIsNotOurs()) TAVX11Focus(getpid(), XWindowOf(key), 0);
}

@end

@implementation NSRunningApplication (TAVProcesses)

+ (id)currentApplication {
  return [[[TAVRunningApplication alloc] initWithProcessIdentifier:getpid()
                                                       frontWindow:0] autorelease];
}

+ (id)runningApplicationWithProcessIdentifier:(pid_t)pid {
  if (!ProcessExists(pid)) return nil;
  return [[[TAVRunningApplication alloc] initWithProcessIdentifier:pid frontWindow:0] autorelease];
}

@end

@implementation NSWorkspace (TAVMenuBarOwner)
- (NSRunningApplication*)menuBarOwningApplication {
  pid_t pid = 0;
  unsigned long window = 0;
  if (!TAVX11FocusOwner(&pid, &window)) return nil;
  return [[[TAVRunningApplication alloc] initWithProcessIdentifier:pid
                                                       frontWindow:window] autorelease];
}
@end
