// The shared application of a process that runs the browser: CEF's event handling asks it
// whether it is inside -sendEvent:. Nothing in the sub-process executable uses it.
#pragma once

#import <AppKit/AppKit.h>

#import "include/cef_application_mac.h"

@interface TAVHtmlEngineApplication : NSApplication <CefAppProtocol> {
  BOOL m_handlingSendEvent;
}

- (BOOL)isHandlingSendEvent;
- (void)setHandlingSendEvent:(BOOL)handlingSendEvent;
// Dispatches the event with the flag set, then restores the flag as it was, also when the
// dispatch raises (the exception goes on).
- (void)sendEvent:(NSEvent*)event;

@end
