#import "mac/src/TAVHtmlEngineApplication.h"

#include <stdio.h>
#include <stdlib.h>

// Restoring the flag must not fail: a failure there would leave the browser believing it is
// inside an event forever.
static void RestoreHandlingSendEvent(id<CefAppProtocol> application, BOOL handling) {
  @try {
    [application setHandlingSendEvent:handling];
  } @catch (NSException* exception) {
    fprintf(stderr, "TAVHtmlEngineApplication: restoring the send-event flag raised %s: %s\n",
            [[exception name] UTF8String], [[exception reason] UTF8String]);
    abort();
  }
}

@implementation TAVHtmlEngineApplication

- (BOOL)isHandlingSendEvent {
  return m_handlingSendEvent;
}

- (void)setHandlingSendEvent:(BOOL)handlingSendEvent {
  m_handlingSendEvent = handlingSendEvent;
}

- (void)sendEvent:(NSEvent*)event {
  id<CefAppProtocol> application = (id<CefAppProtocol>)[NSApplication sharedApplication];
  const BOOL wasHandling = [application isHandlingSendEvent];
  [application setHandlingSendEvent:YES];
  @try {
    [super sendEvent:event];
  } @finally {
    RestoreHandlingSendEvent(application, wasHandling);
  }
}

@end
