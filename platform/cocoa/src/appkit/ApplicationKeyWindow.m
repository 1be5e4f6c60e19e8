// Cocoa's NSApplication knows its key and main windows from the moment it exists. GNUstep's only
// starts following them in -finishLaunching, which -run calls; in a process that never runs the
// application's loop but shows a modal panel (a render process does), GNUstep then knows no key
// window and drops every key press, so nobody can type into the panel. -finishLaunching itself is
// no way out: it registers the application as a service provider and opens files named on the
// command line. So the application follows its windows from -init, with the same observers that
// -finishLaunching registers, and hands them over to -finishLaunching when it runs.
#import <AppKit/AppKit.h>

#include "MethodReplacement.h"

const int TAVApplicationKeyWindowLinked = 1;

static IMP originalInit;
static IMP originalFinishLaunching;

static struct {
  NSString* const* name;
  const char* selector;
} const kWindowObservers[] = {
    {&NSWindowWillCloseNotification, "_windowWillClose:"},
    {&NSWindowDidBecomeKeyNotification, "_windowDidBecomeKey:"},
    {&NSWindowDidBecomeMainNotification, "_windowDidBecomeMain:"},
    {&NSWindowDidResignKeyNotification, "_windowDidResignKey:"},
    {&NSWindowDidResignMainNotification, "_windowDidResignMain:"},
};
static const size_t kWindowObserverCount = sizeof kWindowObservers / sizeof kWindowObservers[0];

@implementation NSApplication (TAVKeyWindow)

+ (void)load {
  originalInit = TAVReplacedImplementation(self, @selector(init));
  originalFinishLaunching = TAVReplacedImplementation(self, @selector(finishLaunching));
}

- (id)init {
  self = TAV_ORIGINAL(id(*)(id, SEL), originalInit)(self, _cmd);
  if (self == nil) return nil;
  NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
  for (size_t i = 0; i < kWindowObserverCount; ++i) {
    SEL selector = sel_registerName(kWindowObservers[i].selector);
    if ([self respondsToSelector:selector]) {
      [center addObserver:self selector:selector name:*kWindowObservers[i].name object:nil];
    }
  }
  return self;
}

- (void)finishLaunching {
  NSNotificationCenter* center = [NSNotificationCenter defaultCenter];
  for (size_t i = 0; i < kWindowObserverCount; ++i) {
    [center removeObserver:self name:*kWindowObservers[i].name object:nil];
  }
  TAV_ORIGINAL(void (*)(id, SEL), originalFinishLaunching)(self, _cmd);
}

@end
