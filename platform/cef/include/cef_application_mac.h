// What a macOS application object must adopt for the browser's event handling: the browser
// asks the shared application whether it is inside sendEvent: and sets that state itself.
// Objective-C only.
#ifndef CEF_INCLUDE_CEF_APPLICATION_MAC_H_
#define CEF_INCLUDE_CEF_APPLICATION_MAC_H_

#import <AppKit/AppKit.h>

@protocol CrAppProtocol
// Whether the application is dispatching an event in -sendEvent:.
- (BOOL)isHandlingSendEvent;
@end

@protocol CrAppControlProtocol <CrAppProtocol>
- (void)setHandlingSendEvent:(BOOL)handlingSendEvent;
@end

// The NSApplication subclass of a process that runs the browser adopts this protocol.
@protocol CefAppProtocol <CrAppControlProtocol>
@end

#endif  // CEF_INCLUDE_CEF_APPLICATION_MAC_H_
