// The host-to-engine half of the Distributed Objects link, in the process that owns the
// off-screen browser: it turns the host's input calls into calls on the browser, its host and
// its focused frame, reached through the ICefHandler that the browser-process side installs.
// Without a handler, or while the handler has no browser, every call does nothing and answers
// its neutral value (NO, 0, nil, NSNotFound or an empty rectangle).
//
// The input-method state lives partly in each endpoint and partly in the process, shared by
// every endpoint: whether the input method is on, whether the dummy composition went for the
// current run of keys, and the composition range and character rectangles the browser-process
// side reports. Calls are expected one at a time on one thread; the endpoint takes no locks.
// Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>

#include <CoreGraphics/CGGeometry.h>

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "mac/src/ICefHandler.h"
#include "mac/src/TAVHtmlEngineIpcClientProtocol.h"

@interface TAVHtmlEngineIpcClientEndpoint : NSObject <TAVHtmlEngineIpcClientProtocol> {
  scoped_refptr<qorl::tavhtmlengine::ICefHandler> m_cefHandler;
  // The endpoint's own input context and its handler-less client, both made on first use.
  NSTextInputContext* text_input_context;
  NSArray* validAttributesForMarkedText_;
  // The key-event bracket and the composition it collects.
  BOOL handlingKeyDown_;
  BOOL hasMarkedText_;
  BOOL oldHasMarkedText_;
  BOOL unmarkTextCalled_;
  NSRange selectedRange_;
  std::string textToBeInserted_;
  CefString markedText_;
  std::vector<CefCompositionUnderline> underlines_;
  CefRange setMarkedTextReplacementRange_;
  // Backs the property; the input logic reads handlingKeyDown_.
  BOOL _handlingKeyDown;
}

@property(readonly, nonatomic) NSRange selectedRange;
@property(nonatomic) BOOL handlingKeyDown;

// The host's messages are those of the protocol; what follows is the endpoint's own.

// Installs the handler (a reference is taken before the one held is released); null clears it.
- (void)setCefHandler:(qorl::tavhtmlengine::ICefHandler*)handler;

// AppKit's device-independent modifier flags as CEF event flags.
- (NSUInteger)getModifiersForFlag:(NSUInteger)modifierFlags;
// The same with no mouse button: calls that carry no event type.
- (NSUInteger)getMouseModifiersForFlag:(NSUInteger)modifierFlags;
// The same plus the flag of the button of an AppKit mouse event type (0: none).
- (NSUInteger)getMouseModifiersForFlag:(NSUInteger)modifierFlags eventType:(NSUInteger)eventType;
// A host view point in the browser's coordinates (y grows downwards).
- (CGPoint)convertCefCoodinates:(CGPoint)point;
- (void)sendMouseClick:(CGPoint)point
            clickCount:(int)clickCount
         modifierFlags:(NSUInteger)modifierFlags
            buttonType:(int)buttonType
                  isUp:(BOOL)isUp;

// getModifiersForFlag: plus EVENTFLAG_IS_KEY_PAD for a key of the numeric pad.
- (int)getKeyModifiers:(int)keyCode nsModifiers:(NSUInteger)modifierFlags;
// The flags carry the numeric-pad bit or the key code is one of the pad's.
- (BOOL)isKeypadEvent:(int)keyCode nsModifiers:(NSUInteger)modifierFlags;
// The client of the endpoint's own input context, made with it; nil (and an ERROR line in the
// log) without handler, browser or browser host.
- (id)getInnerTextInputClient;
- (NSTextInputContext*)inputContext;
// A view rectangle on the screen, through the client's render handler; CGRectNull without one
// or when it cannot place the point.
- (CGRect)screenRectFromViewRect:(CGRect)rect;
// The last character rectangle the browser reported, in view coordinates, whatever range is
// asked; the empty rectangle (and NSNotFound as the actual range's location) without any.
- (CGRect)firstViewRectForCharacterRange:(NSRange)range actualRange:(NSRangePointer)actualRange;
// The browser-process side reports the composition's range and its character rectangles; kept
// for every endpoint of the process.
- (void)ChangeCompositionRange:(const CefRange*)range
              character_bounds:(const std::vector<CefRect>*)bounds;
// Tells the current input manager that the composition is abandoned.
- (void)cancelComposition;

// What the edit menu asks about: the browser does not tell, so both answer YES.
- (BOOL)textInputHasFocus;
- (BOOL)selectionNotEmpty;

@end

// Return and keypad Enter; the four arrow keys (macOS virtual key codes).
bool isEnterKey(unsigned int keyCode);
bool isArrowKey(unsigned int keyCode);
