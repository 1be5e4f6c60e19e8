// The Cocoa AppKit calls that GNUstep's headers lack. Their implementations are in tav_appkit,
// which changes GNUstep's classes when it is loaded; code written for Cocoa uses them as they are.
#pragma once

#import <AppKit/AppKit.h>

#ifdef GNUSTEP

@interface NSWorkspace (TAVMenuBarOwner)
// The application whose window has the keyboard focus; nil when no window has it.
- (NSRunningApplication*)menuBarOwningApplication;
@end

@interface NSAlert (TAVAccessoryView)
// Shown between the informative text and the buttons; the alert grows to hold it.
- (void)setAccessoryView:(NSView*)view;
- (NSView*)accessoryView;
@end

#endif
