// The input endpoint as the host application sees it over Distributed Objects: the host hands
// over its window's input (mouse, wheel, keys, input-method composition, drag and drop, edit
// commands, focus) and its resize, scale-factor and script-result calls.
//
// The host declares the same messages with the same types, so the method type encodings are
// part of the wire contract: no message is one-way; the key messages answer C++/C99 `bool`
// ("B"); the answers that macOS declares BOOL are TAVMacBOOL, a signed char encoded "c" as
// macOS's BOOL is (GNUstep's BOOL is an unsigned char, "C"); geometry comes from CoreGraphics.
// The messages adopted from NSTextInputClient keep the platform's own declarations.
// Objective-C only.
#pragma once

#import <AppKit/AppKit.h>

#include <CoreGraphics/CGGeometry.h>
#include <stdbool.h>

// BOOL with macOS's encoding.
typedef signed char TAVMacBOOL;

@protocol TAVHtmlEngineIpcClientProtocol <NSTextInputClient>

- (void)terminate;
- (void)resizeBrowser:(CGSize)size;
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
- (bool)keyDown:(int)keyCode
                     character:(unichar)character
    characterIgnoringModifiers:(unichar)characterIgnoringModifiers
                 modifierFlags:(NSUInteger)modifierFlags;
- (bool)keyUp:(int)keyCode
                     character:(unichar)character
    characterIgnoringModifiers:(unichar)characterIgnoringModifiers
                 modifierFlags:(NSUInteger)modifierFlags;
- (void)becomeFirstResponder;
- (void)resignFirstResponder;
- (void)selectAll:(id)sender;
- (void)copy:(id)sender;
- (void)cut:(id)sender;
- (void)paste:(id)sender;
- (void)delete:(id)sender;
- (void)undo:(id)sender;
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
- (void)HandleKeyEventBeforeTextInputClient:(NSEvent*)keyEvent;
- (void)HandleKeyEventAfterTextInputClient:(NSEvent*)keyEvent;
- (void)keyDown:(NSEvent*)keyEvent;
- (void)backingScaleFactorChanged:(float)scaleFactor;
- (TAVMacBOOL)menuEnabledForSelector:(SEL)selector;
- (void)callJavaScript:(NSString*)callbackId params:(NSString*)params;

@end
