#import "mac/src/TAVHtmlEngineIpcClientEndpoint.h"

#include <climits>
#include <cmath>

#include "common/src/utils/process_messages.h"
#include "include/cef_process_message.h"

using qorl::tavhtmlengine::ICefHandler;
namespace process_message = qorl::tavhtmlengine::process_message;

namespace {

// The handler and its browser for one call, both held until the call returns; empty when the
// endpoint has no handler or the handler no browser.
struct Guarded {
  scoped_refptr<ICefHandler> handler;
  scoped_refptr<CefBrowser> browser;

  explicit operator bool() const { return browser != nullptr; }
};

Guarded Guard(const scoped_refptr<ICefHandler>& held) {
  scoped_refptr<ICefHandler> handler = held;
  if (!handler) return {};
  scoped_refptr<CefBrowser> browser = handler->GetBrowser();
  if (!browser) return {};
  return {handler, browser};
}

// A view coordinate or wheel delta truncated toward zero; values beyond int are held at its
// ends and NaN gives 0, where a plain conversion would be undefined.
int TruncatedToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// A view size truncated toward zero; negative and non-finite sizes give 0.
unsigned long TruncatedToSize(double value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  if (value >= static_cast<double>(ULONG_MAX)) return ULONG_MAX;
  return static_cast<unsigned long>(value);
}

// The AppKit mouse event type of a click.
NSUInteger ClickEventType(int buttonType, BOOL isUp) {
  switch (buttonType) {
    case MBT_LEFT:
      return isUp ? NSLeftMouseUp : NSLeftMouseDown;
    case MBT_RIGHT:
      return isUp ? NSRightMouseUp : NSRightMouseDown;
    case MBT_MIDDLE:
      return isUp ? NSOtherMouseUp : NSOtherMouseDown;
  }
  return 0;
}

// The button flag of an AppKit mouse event type; 0 for any other type.
NSUInteger ButtonFlag(NSUInteger eventType) {
  switch (eventType) {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
    case NSLeftMouseDragged:
      return EVENTFLAG_LEFT_MOUSE_BUTTON;
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSRightMouseDragged:
      return EVENTFLAG_RIGHT_MOUSE_BUTTON;
    case NSOtherMouseDown:
    case NSOtherMouseUp:
    case NSOtherMouseDragged:
      return EVENTFLAG_MIDDLE_MOUSE_BUTTON;
  }
  return 0;
}

// Runs the edit command on the browser's focused frame.
void Edit(const scoped_refptr<ICefHandler>& handler, void (CefFrame::*command)()) {
  Guarded guarded = Guard(handler);
  if (!guarded) return;
  scoped_refptr<CefFrame> frame = guarded.browser->GetFocusedFrame();
  if (frame) (frame.get()->*command)();
}

// The text's UTF-8 form, by length (a U+0000 inside stays); nil gives the empty text.
std::string UTF8(NSString* text) {
  NSData* bytes = [text dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:YES];
  return bytes ? std::string(static_cast<const char*>([bytes bytes]), [bytes length])
               : std::string();
}

}  // namespace

@implementation TAVHtmlEngineIpcClientEndpoint

- (BOOL)handlingKeyDown {
  return _handlingKeyDown;
}

- (void)setHandlingKeyDown:(BOOL)handlingKeyDown {
  _handlingKeyDown = handlingKeyDown;
}

- (id)init {
  self = [super init];
  if (self) {
    m_cefHandler = nullptr;
  }
  return self;
}

- (void)dealloc {
  [text_input_context release];
  [validAttributesForMarkedText_ release];
  [super dealloc];
}

- (void)setCefHandler:(ICefHandler*)handler {
  m_cefHandler = handler;
}

- (void)terminate {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return;
  handler->Terminate();
  m_cefHandler = nullptr;
}

- (void)resizeBrowser:(CGSize)size {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  guarded.handler->ResizeBrowser(TruncatedToSize(size.width), TruncatedToSize(size.height));
}

// --- Mouse and wheel -------------------------------------------------------------------------

- (NSUInteger)getModifiersForFlag:(NSUInteger)modifierFlags {
  NSUInteger modifiers = 0;
  if (modifierFlags & NSAlphaShiftKeyMask) modifiers |= EVENTFLAG_CAPS_LOCK_ON;
  if (modifierFlags & NSShiftKeyMask) modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (modifierFlags & NSControlKeyMask) modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (modifierFlags & NSAlternateKeyMask) modifiers |= EVENTFLAG_ALT_DOWN;
  if (modifierFlags & NSCommandKeyMask) modifiers |= EVENTFLAG_COMMAND_DOWN;
  return modifiers;
}

- (NSUInteger)getMouseModifiersForFlag:(NSUInteger)modifierFlags {
  return [self getMouseModifiersForFlag:modifierFlags eventType:0];
}

- (NSUInteger)getMouseModifiersForFlag:(NSUInteger)modifierFlags eventType:(NSUInteger)eventType {
  return [self getModifiersForFlag:modifierFlags] | ButtonFlag(eventType);
}

- (CGPoint)convertCefCoodinates:(CGPoint)point {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return point;
  return CGPointMake(point.x, handler->GetViewSize().height - point.y);
}

// The browser's mouse event for a host view point.
- (CefMouseEvent)mouseEventAt:(CGPoint)point modifiers:(NSUInteger)modifiers {
  const CGPoint converted = [self convertCefCoodinates:point];
  CefMouseEvent event;
  event.x = TruncatedToInt(converted.x);
  event.y = TruncatedToInt(converted.y);
  event.modifiers = static_cast<uint32>(modifiers);
  return event;
}

- (void)sendMouseClick:(CGPoint)point
            clickCount:(int)clickCount
         modifierFlags:(NSUInteger)modifierFlags
            buttonType:(int)buttonType
                  isUp:(BOOL)isUp {
  if (!Guard(m_cefHandler)) return;
  const NSUInteger modifiers = [self getMouseModifiersForFlag:modifierFlags
                                                    eventType:ClickEventType(buttonType, isUp)];
  const CefMouseEvent event = [self mouseEventAt:point modifiers:modifiers];
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  scoped_refptr<CefBrowserHost> host = guarded.browser->GetHost();
  if (host) {
    host->SendMouseClickEvent(event, static_cast<CefBrowserHost::MouseButtonType>(buttonType), isUp,
                              clickCount);
  }
}

- (void)click:(CGPoint)point
       clickCount:(int)clickCount
    modifierFlags:(NSUInteger)modifierFlags
      screenPoint:(CGPoint)screenPoint
       buttonType:(int)buttonType
             isUp:(BOOL)isUp {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return;
  handler->UpdateMouseLocation(&screenPoint, &point);
  [self sendMouseClick:point
            clickCount:clickCount
         modifierFlags:modifierFlags
            buttonType:buttonType
                  isUp:isUp];
}

// Moves, enters, exits and drags; |eventType| is the dragged button's event type, or 0.
- (void)move:(CGPoint)point
    modifierFlags:(NSUInteger)modifierFlags
      screenPoint:(CGPoint)screenPoint
        eventType:(NSUInteger)eventType
       mouseLeave:(bool)mouseLeave {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return;
  handler->UpdateMouseLocation(&screenPoint, &point);
  if (!Guard(m_cefHandler)) return;
  const CefMouseEvent event = [self mouseEventAt:point
                                       modifiers:[self getMouseModifiersForFlag:modifierFlags
                                                                      eventType:eventType]];
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  scoped_refptr<CefBrowserHost> host = guarded.browser->GetHost();
  if (host) host->SendMouseMoveEvent(event, mouseLeave);
}

- (void)mouseUp:(CGPoint)point
       clickCount:(int)clickCount
    modifierFlags:(NSUInteger)modifierFlags
      screenPoint:(CGPoint)screenPoint {
  [self click:point
         clickCount:clickCount
      modifierFlags:modifierFlags
        screenPoint:screenPoint
         buttonType:MBT_LEFT
               isUp:YES];
}

- (void)mouseDown:(CGPoint)point
       clickCount:(int)clickCount
    modifierFlags:(NSUInteger)modifierFlags
      screenPoint:(CGPoint)screenPoint {
  [self click:point
         clickCount:clickCount
      modifierFlags:modifierFlags
        screenPoint:screenPoint
         buttonType:MBT_LEFT
               isUp:NO];
}

- (void)rightMouseUp:(CGPoint)point
          clickCount:(int)clickCount
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint {
  [self click:point
         clickCount:clickCount
      modifierFlags:modifierFlags
        screenPoint:screenPoint
         buttonType:MBT_RIGHT
               isUp:YES];
}

- (void)rightMouseDown:(CGPoint)point
            clickCount:(int)clickCount
         modifierFlags:(NSUInteger)modifierFlags
           screenPoint:(CGPoint)screenPoint {
  [self click:point
         clickCount:clickCount
      modifierFlags:modifierFlags
        screenPoint:screenPoint
         buttonType:MBT_RIGHT
               isUp:NO];
}

- (void)otherMouseUp:(CGPoint)point
          clickCount:(int)clickCount
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint {
  [self click:point
         clickCount:clickCount
      modifierFlags:modifierFlags
        screenPoint:screenPoint
         buttonType:MBT_MIDDLE
               isUp:YES];
}

- (void)otherMouseDown:(CGPoint)point
            clickCount:(int)clickCount
         modifierFlags:(NSUInteger)modifierFlags
           screenPoint:(CGPoint)screenPoint {
  [self click:point
         clickCount:clickCount
      modifierFlags:modifierFlags
        screenPoint:screenPoint
         buttonType:MBT_MIDDLE
               isUp:NO];
}

- (void)mouseMoved:(CGPoint)point
     modifierFlags:(NSUInteger)modifierFlags
       screenPoint:(CGPoint)screenPoint {
  [self move:point
      modifierFlags:modifierFlags
        screenPoint:screenPoint
          eventType:0
         mouseLeave:false];
}

- (void)mouseEntered:(CGPoint)point
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint {
  [self mouseMoved:point modifierFlags:modifierFlags screenPoint:screenPoint];
}

- (void)mouseExited:(CGPoint)point
      modifierFlags:(NSUInteger)modifierFlags
        screenPoint:(CGPoint)screenPoint {
  [self move:point modifierFlags:modifierFlags screenPoint:screenPoint eventType:0 mouseLeave:true];
}

- (void)mouseDragged:(CGPoint)point
       modifierFlags:(NSUInteger)modifierFlags
         screenPoint:(CGPoint)screenPoint {
  [self move:point
      modifierFlags:modifierFlags
        screenPoint:screenPoint
          eventType:NSLeftMouseDragged
         mouseLeave:false];
}

- (void)rightMouseDragged:(CGPoint)point
            modifierFlags:(NSUInteger)modifierFlags
              screenPoint:(CGPoint)screenPoint {
  [self move:point
      modifierFlags:modifierFlags
        screenPoint:screenPoint
          eventType:NSRightMouseDragged
         mouseLeave:false];
}

- (void)otherMouseDragged:(CGPoint)point
            modifierFlags:(NSUInteger)modifierFlags
              screenPoint:(CGPoint)screenPoint {
  [self move:point
      modifierFlags:modifierFlags
        screenPoint:screenPoint
          eventType:NSOtherMouseDragged
         mouseLeave:false];
}

- (void)scrollWheel:(CGPoint)point
             deltaX:(float)deltaX
             deltaY:(float)deltaY
      modifierFlags:(NSUInteger)modifierFlags
        screenPoint:(CGPoint)screenPoint {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return;
  handler->UpdateMouseLocation(&screenPoint, &point);
  const CefMouseEvent event = [self mouseEventAt:point
                                       modifiers:[self getMouseModifiersForFlag:modifierFlags]];
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  scoped_refptr<CefBrowserHost> host = guarded.browser->GetHost();
  if (host) host->SendMouseWheelEvent(event, TruncatedToInt(deltaX), TruncatedToInt(deltaY));
}

// --- Focus and edit commands -----------------------------------------------------------------

- (void)sendFocus:(bool)setFocus {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  scoped_refptr<CefBrowserHost> host = guarded.browser->GetHost();
  if (host) host->SendFocusEvent(setFocus);
}

- (void)becomeFirstResponder {
  [self sendFocus:true];
}

- (void)resignFirstResponder {
  [self sendFocus:false];
}

- (void)selectAll:(id)sender {
  (void)sender;
  Edit(m_cefHandler, &CefFrame::SelectAll);
}

- (void)copy:(id)sender {
  (void)sender;
  Edit(m_cefHandler, &CefFrame::Copy);
}

- (void)cut:(id)sender {
  (void)sender;
  Edit(m_cefHandler, &CefFrame::Cut);
}

- (void)paste:(id)sender {
  (void)sender;
  Edit(m_cefHandler, &CefFrame::Paste);
}

- (void)delete:(id)sender {
  (void)sender;
  Edit(m_cefHandler, &CefFrame::Delete);
}

- (void)undo:(id)sender {
  (void)sender;
  Edit(m_cefHandler, &CefFrame::Undo);
}

- (TAVMacBOOL)menuEnabledForSelector:(SEL)selector {
  if (sel_isEqual(selector, @selector(copy:)) || sel_isEqual(selector, @selector(cut:)) ||
      sel_isEqual(selector, @selector(delete:))) {
    return [self textInputHasFocus] && [self selectionNotEmpty];
  }
  if (sel_isEqual(selector, @selector(paste:)) || sel_isEqual(selector, @selector(selectAll:)) ||
      sel_isEqual(selector, @selector(undo:))) {
    return [self textInputHasFocus];
  }
  return NO;
}

// The browser does not report its text-input focus or selection here: the edit commands are
// always offered and the page decides what they do.
- (BOOL)textInputHasFocus {
  return YES;
}

- (BOOL)selectionNotEmpty {
  return YES;
}

// --- Drag and drop and the pasteboard --------------------------------------------------------

// The handler's drag delegate, typed for the messages it answers; nil without handler or
// delegate, and without a browser when the call needs one.
- (id<TAVHtmlEngineIpcClientProtocol>)dragDelegateNeedingBrowser:(BOOL)needsBrowser {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return nil;
  id delegate = handler->GetDragDelegate();
  if (delegate == nil || (needsBrowser && !handler->GetBrowser())) return nil;
  return delegate;
}

- (NSDragOperation)draggingSession:(NSDraggingSession*)session
    sourceOperationMaskForDraggingContext:(NSDraggingContext)context {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:NO];
  return delegate ? [delegate draggingSession:session sourceOperationMaskForDraggingContext:context]
                  : 0;
}

- (NSArray*)namesOfPromisedFilesDroppedAtDestination:(NSURL*)dropDestination {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:NO];
  return delegate ? [delegate namesOfPromisedFilesDroppedAtDestination:dropDestination] : nil;
}

- (void)draggedImage:(NSImage*)image endedAt:(CGPoint)point operation:(NSDragOperation)operation {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:YES];
  if (delegate) {
    [delegate draggedImage:image endedAt:[self convertCefCoodinates:point] operation:operation];
  }
}

- (NSDragOperation)draggingEntered:(CGPoint)point
                         operation:(NSDragOperation)operation
                        pasteboard:(NSPasteboard*)pasteboard
                     modifierFlags:(NSUInteger)modifierFlags {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:YES];
  if (!delegate) return 0;
  return [delegate draggingEntered:[self convertCefCoodinates:point]
                         operation:operation
                        pasteboard:pasteboard
                     modifierFlags:[self getMouseModifiersForFlag:modifierFlags]];
}

- (void)draggingExited {
  [[self dragDelegateNeedingBrowser:YES] draggingExited];
}

- (NSDragOperation)draggingUpdated:(CGPoint)point
                         operation:(NSDragOperation)operation
                     modifierFlags:(NSUInteger)modifierFlags {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:YES];
  if (!delegate) return 0;
  return [delegate draggingUpdated:[self convertCefCoodinates:point]
                         operation:operation
                     modifierFlags:[self getMouseModifiersForFlag:modifierFlags]];
}

- (TAVMacBOOL)prepareForDragOperation:(id)sender {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:YES];
  return delegate ? [delegate prepareForDragOperation:sender] : NO;
}

- (TAVMacBOOL)performDragOperation:(CGPoint)point modifierFlags:(NSUInteger)modifierFlags {
  id<TAVHtmlEngineIpcClientProtocol> delegate = [self dragDelegateNeedingBrowser:YES];
  if (!delegate) return NO;
  return [delegate performDragOperation:[self convertCefCoodinates:point]
                          modifierFlags:[self getMouseModifiersForFlag:modifierFlags]];
}

- (void)pasteboard:(NSPasteboard*)pasteboard provideDataForType:(NSString*)type {
  [[self dragDelegateNeedingBrowser:YES] pasteboard:pasteboard provideDataForType:type];
}

// --- Scale factor and script results ---------------------------------------------------------

- (void)backingScaleFactorChanged:(float)scaleFactor {
  scoped_refptr<ICefHandler> handler = m_cefHandler;
  if (!handler) return;
  handler->SetBackingScaleFactor(scaleFactor);
  scoped_refptr<CefBrowser> browser = handler->GetBrowser();
  if (!browser) return;
  scoped_refptr<CefBrowserHost> host = browser->GetHost();
  if (host) host->NotifyScreenInfoChanged();
  browser->SendProcessMessage(PID_RENDERER,
                              CefProcessMessage::Create(process_message::kScaleFactorChanged));
}

- (void)callJavaScript:(NSString*)callbackId params:(NSString*)params {
  if (callbackId == nil) return;
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  scoped_refptr<CefProcessMessage> message =
      CefProcessMessage::Create(process_message::kCallJavaScript);
  scoped_refptr<CefListValue> arguments = message->GetArgumentList();
  arguments->SetString(0, UTF8(callbackId));
  arguments->SetString(1, UTF8(params));
  guarded.browser->SendProcessMessage(PID_RENDERER, message);
}

@end
