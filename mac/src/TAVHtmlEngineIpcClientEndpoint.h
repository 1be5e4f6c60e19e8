// The host-to-engine half of the Distributed Objects link, in the process that owns the
// off-screen browser: it turns the host's input calls into calls on the browser, its host and
// its focused frame, reached through the ICefHandler that the browser-process side installs.
// Without a handler, or while the handler has no browser, every call does nothing and answers
// its neutral value (NO, 0, nil, NSNotFound or an empty rectangle).
//
// Calls are expected one at a time on one thread; the endpoint takes no locks. Objective-C++
// only.
#pragma once

#import <AppKit/AppKit.h>

#include <CoreGraphics/CGGeometry.h>

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "mac/src/ICefHandler.h"
#include "mac/src/TAVHtmlEngineIpcClientProtocol.h"

@interface TAVHtmlEngineIpcClientEndpoint : NSObject {
  scoped_refptr<qorl::tavhtmlengine::ICefHandler> m_cefHandler;
  // Input-method state, made and used by the text-input methods.
  NSTextInputContext* text_input_context;
  NSArray* validAttributesForMarkedText_;
  BOOL handlingKeyDown_;
  BOOL hasMarkedText_;
  BOOL oldHasMarkedText_;
  BOOL unmarkTextCalled_;
  NSRange selectedRange_;
  std::string textToBeInserted_;
  CefString markedText_;
  std::vector<CefCompositionUnderline> underlines_;
  CefRange setMarkedTextReplacementRange_;
  BOOL _handlingKeyDown;
}

@property(nonatomic) BOOL handlingKeyDown;

// Installs the handler (a reference is taken before the one held is released); null clears it.
- (void)setCefHandler:(qorl::tavhtmlengine::ICefHandler*)handler;

// Tells the handler to terminate and drops it; without one, nothing.
- (void)terminate;
- (void)resizeBrowser:(CGSize)size;

// Mouse and wheel input.
- (void)mouseUp:(CGPoint)point
       clickCount:(int)clickCount
    modifierFlags:(NSUInteger)modifierFlags
      screenPoint:(CGPoint)screenPoint;
- (void)mouseDown:(CGPoint)point
       clickCount:(int)clickCount
    modifierFlags:(NSUInteger)modifierFlags
      screenPoint:(CGPoint)screenPoint;
- (void)mouseMoved:(CGPoint)point
     modifierFlags:(NSUInteger)modifierFlags
       screenPoint:(CGPoint)screenPoint;
- (void)mouseDragged:(CGPoint)point
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint;
- (void)mouseEntered:(CGPoint)point
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint;
- (void)mouseExited:(CGPoint)point
      modifierFlags:(NSUInteger)modifierFlags
        screenPoint:(CGPoint)screenPoint;
- (void)rightMouseUp:(CGPoint)point
          clickCount:(int)clickCount
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint;
- (void)rightMouseDown:(CGPoint)point
            clickCount:(int)clickCount
         modifierFlags:(NSUInteger)modifierFlags
           screenPoint:(CGPoint)screenPoint;
- (void)rightMouseDragged:(CGPoint)point
            modifierFlags:(NSUInteger)modifierFlags
              screenPoint:(CGPoint)screenPoint;
- (void)otherMouseUp:(CGPoint)point
          clickCount:(int)clickCount
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint;
- (void)otherMouseDown:(CGPoint)point
            clickCount:(int)clickCount
         modifierFlags:(NSUInteger)modifierFlags
           screenPoint:(CGPoint)screenPoint;
- (void)otherMouseDragged:(CGPoint)point
            modifierFlags:(NSUInteger)modifierFlags
              screenPoint:(CGPoint)screenPoint;
- (void)scrollWheel:(CGPoint)point
             deltaX:(float)deltaX
             deltaY:(float)deltaY
      modifierFlags:(NSUInteger)modifierFlags
        screenPoint:(CGPoint)screenPoint;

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

// Focus and edit commands.
- (void)becomeFirstResponder;
- (void)resignFirstResponder;
- (void)selectAll:(id)sender;
- (void)copy:(id)sender;
- (void)cut:(id)sender;
- (void)paste:(id)sender;
- (void)delete:(id)sender;
- (void)undo:(id)sender;
- (TAVMacBOOL)menuEnabledForSelector:(SEL)selector;
- (BOOL)textInputHasFocus;
- (BOOL)selectionNotEmpty;

// Drag and drop and the pasteboard, passed on to the handler's drag delegate.
- (NSDragOperation)draggingSession:(NSDraggingSession*)session
    sourceOperationMaskForDraggingContext:(NSDraggingContext)context;
- (void)draggedImage:(NSImage*)image endedAt:(CGPoint)point operation:(NSDragOperation)operation;
- (NSDragOperation)draggingEntered:(CGPoint)point
                         operation:(NSDragOperation)operation
                        pasteboard:(NSPasteboard*)pasteboard
                     modifierFlags:(NSUInteger)modifierFlags;
- (void)draggingExited;
- (NSDragOperation)draggingUpdated:(CGPoint)point
                         operation:(NSDragOperation)operation
                     modifierFlags:(NSUInteger)modifierFlags;
- (TAVMacBOOL)prepareForDragOperation:(id)sender;
- (TAVMacBOOL)performDragOperation:(CGPoint)point modifierFlags:(NSUInteger)modifierFlags;
- (void)pasteboard:(NSPasteboard*)pasteboard provideDataForType:(NSString*)type;
- (NSArray*)namesOfPromisedFilesDroppedAtDestination:(NSURL*)dropDestination;

// The display's backing scale factor changed: the handler, the browser host and the render
// process ("ScaleFactorChanged") are told.
- (void)backingScaleFactorChanged:(float)scaleFactor;
// The host's answer to a script call: "CallJavaScript" with the callback id and the result text
// goes to the render process.
- (void)callJavaScript:(NSString*)callbackId params:(NSString*)params;

@end
