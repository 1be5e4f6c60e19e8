#import "mac/src/TAVHtmlEngineIpcClientEndpoint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "cocoa/NSTextInputAttributes.h"
#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/process_messages.h"
#include "foundation/util/KTLog.h"
#include "include/cef_client.h"
#include "include/cef_process_message.h"
#include "mac/src/utils/size_util.h"

using qorl::tavhtmlengine::ICefHandler;
namespace process_message = qorl::tavhtmlengine::process_message;

// The input-method state that every endpoint of the process shares.
static CefRange composition_range_;
static std::vector<CefRect> composition_bounds_;
static NSRange markedRange_ = {0, 0};
static bool isIMEon = false;
static bool wasIMEon = false;
static bool clear_bound = false;

bool isEnterKey(unsigned int keyCode) { return keyCode == 36 || keyCode == 76; }

bool isArrowKey(unsigned int keyCode) { return keyCode >= 123 && keyCode <= 126; }

namespace {

// The handler and its browser for one call, both held until the call returns; empty when the
// endpoint has no handler or the handler no browser.
struct Guarded {
  scoped_refptr<ICefHandler> handler;
  scoped_refptr<CefBrowser> browser;

  explicit operator bool() const { return browser != nullptr; }
  // The browser's host, asked for anew; null without a browser or when it has none.
  scoped_refptr<CefBrowserHost> Host() const { return browser ? browser->GetHost() : nullptr; }
};

Guarded Guard(const scoped_refptr<ICefHandler>& held) {
  scoped_refptr<ICefHandler> handler = held;
  if (!handler) return {};
  scoped_refptr<CefBrowser> browser = handler->GetBrowser();
  if (!browser) return {};
  return {handler, browser};
}

// The guard of a key event: Return, keypad Enter and the arrows belong to the input method while
// it composes and until a key closes after a commit, and go nowhere else.
Guarded KeyGuard(const scoped_refptr<ICefHandler>& held, int keyCode) {
  const unsigned int code = static_cast<unsigned int>(keyCode);
  if ((isEnterKey(code) || isArrowKey(code)) && (wasIMEon || isIMEon)) return {};
  return Guard(held);
}

// A view coordinate or wheel delta truncated toward zero; values beyond int are held at its
// ends and NaN gives 0, where a plain conversion would be undefined.
int TruncatedToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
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

// The text's UTF-16 units as they are; nil gives the empty text.
CefString UTF16(NSString* text) {
  const NSUInteger length = [text length];
  std::u16string units(length, u'\0');
  if (length != 0) {
    [text getCharacters:reinterpret_cast<unichar*>(units.data()) range:NSMakeRange(0, length)];
  }
  return CefString(units);
}

// The plain text of an attributed string, or the text itself.
NSString* PlainText(id text) {
  return [text isKindOfClass:[NSAttributedString class]] ? [text string] : text;
}

// macOS virtual key codes.
constexpr unsigned int kTab = 48;
constexpr unsigned int kSpace = 49;
constexpr unsigned int kKeypadClear = 71;
// The numeric pad: decimal, multiply, plus, clear, divide, enter, minus, equals, 0 to 7, 8, 9.
constexpr unsigned int kKeypadKeyCodes[] = {65, 67, 69, 71, 75, 76, 78, 81, 82,
                                            83, 84, 85, 86, 87, 88, 89, 91, 92};

bool IsKeypadKeyCode(unsigned int keyCode) {
  return std::find(std::begin(kKeypadKeyCodes), std::end(kKeypadKeyCodes), keyCode) !=
         std::end(kKeypadKeyCodes);
}

// Keys that give a character event whatever their flags: the numeric pad but its clear key.
bool IsCharacterKeyCode(unsigned int keyCode) {
  return keyCode != kKeypadClear && IsKeypadKeyCode(keyCode);
}

// Whether a key press also reaches the browser as a character: keys flagged neither as function
// keys nor as the pad's, and the pad's character keys.
bool GivesCharacter(unsigned int keyCode, NSUInteger modifierFlags) {
  return (modifierFlags & (NSFunctionKeyMask | NSNumericPadKeyMask)) == 0 ||
         IsCharacterKeyCode(keyCode);
}

// Keys that never get the dummy composition: Tab, the arrows, Return and keypad Enter.
bool KeepsCompositionBounds(unsigned int keyCode) {
  return keyCode == kTab || isArrowKey(keyCode) || isEnterKey(keyCode);
}

const CefRange kInvalidRange(-1, -1);

// A range as the browser takes it, (from, to): each end the low 32 bits of the 64-bit value, so
// that (NSNotFound, 0) becomes (-1, -1), the browser's invalid range.
CefRange ToCefRange(NSRange range) {
  return CefRange(static_cast<int>(static_cast<uint32_t>(range.location)),
                  static_cast<int>(static_cast<uint32_t>(range.location + range.length)));
}

constexpr cef_color_t kOpaqueBlack = 0xFF000000;

// A colour component as 0 to 255: rounded half away from zero, held at both ends.
uint32_t ColourByte(CGFloat component) {
  const float scaled = std::round(static_cast<float>(component) * 255.0f);
  if (!(scaled > 0)) return 0;
  return scaled > 255 ? 255 : static_cast<uint32_t>(scaled);
}

// An underline colour as ARGB through the device RGB colour space; opaque black for a colour
// that has no device RGB form.
cef_color_t UnderlineColour(NSColor* colour) {
  NSColor* rgb = [colour colorUsingColorSpaceName:NSDeviceRGBColorSpace];
  if (rgb == nil) return kOpaqueBlack;
  return ColourByte([rgb alphaComponent]) << 24 | ColourByte([rgb redComponent]) << 16 |
         ColourByte([rgb greenComponent]) << 8 | ColourByte([rgb blueComponent]);
}

CefCompositionUnderline Underline(int from, int to, cef_color_t colour, bool thick) {
  CefCompositionUnderline underline;
  underline.range = CefRange(from, to);
  underline.color = colour;
  underline.thick = thick ? 1 : 0;
  return underline;
}

// One underline for each run of an attributed composition that has an underline style: thick
// for a style above single, in the run's underline colour or opaque black.
std::vector<CefCompositionUnderline> Underlines(NSAttributedString* text) {
  std::vector<CefCompositionUnderline> underlines;
  const int length = static_cast<int>([[text string] length]);
  for (int i = 0; length > i;) {
    NSRange run = NSMakeRange(0, 0);
    NSDictionary* attributes = [text attributesAtIndex:static_cast<NSUInteger>(i)
                                 longestEffectiveRange:&run
                                               inRange:NSMakeRange(i, length - i)];
    const int from = static_cast<int>(run.location);
    const int to = static_cast<int>(run.location + run.length);
    id style = [attributes objectForKey:NSUnderlineStyleAttributeName];
    if (style != nil) {
      id colour = [attributes objectForKey:NSUnderlineColorAttributeName];
      underlines.push_back(Underline(from, to, colour ? UnderlineColour(colour) : kOpaqueBlack,
                                     [style intValue] > 1));
    }
    // A run that does not end past i would hold the loop where it is: go on with the next unit.
    i = to > i ? to : i + 1;
  }
  return underlines;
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
  // The input context does not retain its client, which this endpoint made for it.
  [(id)[text_input_context client] release];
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
  guarded.handler->ResizeBrowser(qorl::tavhtmlengine::util::SizeFromDouble(size.width),
                                 qorl::tavhtmlengine::util::SizeFromDouble(size.height));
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

// --- Keys --------------------------------------------------------------------------------------

- (int)getKeyModifiers:(int)keyCode nsModifiers:(NSUInteger)modifierFlags {
  int modifiers = static_cast<int>([self getModifiersForFlag:modifierFlags]);
  if ([self isKeypadEvent:keyCode nsModifiers:modifierFlags]) modifiers |= EVENTFLAG_IS_KEY_PAD;
  return modifiers;
}

- (BOOL)isKeypadEvent:(int)keyCode nsModifiers:(NSUInteger)modifierFlags {
  return (modifierFlags & NSNumericPadKeyMask) != 0 ||
         IsKeypadKeyCode(static_cast<unsigned int>(keyCode));
}

- (CefKeyEvent)keyEvent:(cef_key_event_type_t)type
                       keyCode:(int)keyCode
                     character:(unichar)character
    characterIgnoringModifiers:(unichar)characterIgnoringModifiers
                 modifierFlags:(NSUInteger)modifierFlags {
  CefKeyEvent event;
  event.type = type;
  event.modifiers = static_cast<uint32>([self getKeyModifiers:keyCode nsModifiers:modifierFlags]);
  event.native_key_code = keyCode;
  event.character = character;
  event.unmodified_character = characterIgnoringModifiers;
  return event;
}

- (bool)keyDown:(int)keyCode
                     character:(unichar)character
    characterIgnoringModifiers:(unichar)characterIgnoringModifiers
                 modifierFlags:(NSUInteger)modifierFlags {
  Guarded guarded = KeyGuard(m_cefHandler, keyCode);
  scoped_refptr<CefBrowserHost> host = guarded.Host();
  if (!host) return false;
  CefKeyEvent event = [self keyEvent:KEYEVENT_KEYDOWN
                             keyCode:keyCode
                           character:character
          characterIgnoringModifiers:characterIgnoringModifiers
                       modifierFlags:modifierFlags];
  host->SendKeyEvent(event);
  if (GivesCharacter(static_cast<unsigned int>(keyCode), modifierFlags)) {
    event.type = KEYEVENT_CHAR;
    host->SendKeyEvent(event);
  }
  return guarded.handler->WasKeyEventHandled();
}

- (bool)keyUp:(int)keyCode
                     character:(unichar)character
    characterIgnoringModifiers:(unichar)characterIgnoringModifiers
                 modifierFlags:(NSUInteger)modifierFlags {
  Guarded guarded = KeyGuard(m_cefHandler, keyCode);
  scoped_refptr<CefBrowserHost> host = guarded.Host();
  if (!host) return false;
  host->SendKeyEvent([self keyEvent:KEYEVENT_KEYUP
                            keyCode:keyCode
                          character:character
         characterIgnoringModifiers:characterIgnoringModifiers
                      modifierFlags:modifierFlags]);
  return guarded.handler->WasKeyEventHandled();
}

// The event's key-down with its key code read already: the host's event is a proxy, and every
// read of it a round trip.
- (void)keyDown:(NSEvent*)keyEvent keyCode:(unsigned short)keyCode {
  NSString* characters = [keyEvent characters];
  NSString* unmodified = [keyEvent charactersIgnoringModifiers];
  [self keyDown:keyCode
                       character:[characters length] != 0 ? [characters characterAtIndex:0] : 0
      characterIgnoringModifiers:[unmodified length] != 0 ? [unmodified characterAtIndex:0] : 0
                   modifierFlags:[keyEvent modifierFlags]];
}

- (void)keyDown:(NSEvent*)keyEvent {
  [self keyDown:keyEvent keyCode:[keyEvent keyCode]];
}

// --- The key-event bracket ---------------------------------------------------------------------

// Opens the bracket: what the input context says until it closes is collected.
- (void)HandleKeyEventBeforeTextInputClient:(NSEvent*)keyEvent {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  const unsigned int keyCode = [keyEvent keyCode];
  oldHasMarkedText_ = hasMarkedText_;
  handlingKeyDown_ = YES;
  textToBeInserted_.clear();
  markedText_.clear();
  underlines_.clear();
  setMarkedTextReplacementRange_ = kInvalidRange;
  unmarkTextCalled_ = NO;
  if (!clear_bound) {
    clear_bound = true;
    // A composition cancelled at once makes the browser drop the character bounds of the last
    // one before the input method asks for them again. Its text is the dummy's own: it never
    // stands in for a composition set outside the bracket, which the keys that get no dummy
    // leave as it is.
    if (!KeepsCompositionBounds(keyCode)) {
      if (scoped_refptr<CefBrowserHost> host = guarded.Host()) {
        host->ImeSetComposition(".", {}, kInvalidRange, CefRange(0, 0));
        host->ImeCancelComposition();
      }
    }
  }
  if (keyCode == kSpace) {
    wasIMEon = false;
    isIMEon = false;
  }
}

// Closes the bracket: a plain key goes on as key events, collected text is committed, and the
// composition is set, finished or cancelled.
- (void)HandleKeyEventAfterTextInputClient:(NSEvent*)keyEvent {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  const unsigned short keyCode = [keyEvent keyCode];
  handlingKeyDown_ = NO;
  if (!hasMarkedText_) {
    wasIMEon = false;
    isIMEon = false;
    if (!oldHasMarkedText_) {
      clear_bound = false;
      if (textToBeInserted_.size() <= 1 && !isEnterKey(keyCode)) {
        [self keyDown:keyEvent keyCode:keyCode];
      }
    }
  }
  wasIMEon = isIMEon;
  // Outside a composition one byte went as key events; a longer text, a non-ASCII character
  // among them, is committed as text.
  const size_t threshold = hasMarkedText_ || oldHasMarkedText_ ? 0 : 1;
  if (textToBeInserted_.size() > threshold) {
    scoped_refptr<CefBrowserHost> host = guarded.Host();
    if (host) host->ImeCommitText(CefString(textToBeInserted_), kInvalidRange, 0);
    textToBeInserted_.clear();
  }
  if (hasMarkedText_ && !markedText_.empty()) {
    scoped_refptr<CefBrowserHost> host = guarded.Host();
    if (host) {
      host->ImeSetComposition(markedText_, underlines_, setMarkedTextReplacementRange_,
                              ToCefRange(selectedRange_));
    }
  } else if (oldHasMarkedText_ && !hasMarkedText_) {
    if (scoped_refptr<CefBrowserHost> host = guarded.Host()) {
      if (unmarkTextCalled_) {
        host->ImeFinishComposingText(false);
      } else {
        host->ImeCancelComposition();
      }
    }
  }
  setMarkedTextReplacementRange_ = kInvalidRange;
}

// --- Composition -------------------------------------------------------------------------------

- (void)insertText:(id)string replacementRange:(NSRange)replacementRange {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  NSString* text = PlainText(string);
  if (handlingKeyDown_) {
    textToBeInserted_ += UTF8(text);
  } else if (scoped_refptr<CefBrowserHost> host = guarded.Host()) {
    host->ImeCommitText(UTF16(text), ToCefRange(replacementRange), 0);
  }
  hasMarkedText_ = NO;
  wasIMEon = isIMEon;
  isIMEon = false;
}

- (void)setMarkedText:(id)string
        selectedRange:(NSRange)selectedRange
     replacementRange:(NSRange)replacementRange {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  const BOOL attributed = [string isKindOfClass:[NSAttributedString class]];
  NSString* text = PlainText(string);
  selectedRange_ = selectedRange;
  markedText_ = UTF16(text);
  hasMarkedText_ = static_cast<int>([text length]) > 0;
  underlines_.clear();
  isIMEon = true;
  if (attributed) {
    underlines_ = Underlines(string);
  } else {
    underlines_.push_back(Underline(0, static_cast<int>([text length]), kOpaqueBlack, false));
  }
  if (handlingKeyDown_) {
    setMarkedTextReplacementRange_ = ToCefRange(replacementRange);
  } else if (scoped_refptr<CefBrowserHost> host = guarded.Host()) {
    host->ImeSetComposition(markedText_, underlines_, ToCefRange(replacementRange),
                            ToCefRange(selectedRange));
  }
}

- (void)unmarkText {
  Guarded guarded = Guard(m_cefHandler);
  if (!guarded) return;
  hasMarkedText_ = NO;
  markedText_.clear();
  underlines_.clear();
  if (handlingKeyDown_) {
    unmarkTextCalled_ = YES;
  } else if (scoped_refptr<CefBrowserHost> host = guarded.Host()) {
    host->ImeFinishComposingText(false);
  }
}

- (void)cancelComposition {
  if (!hasMarkedText_) return;
  [[NSInputManager currentInputManager] markedTextAbandoned:self];
  hasMarkedText_ = NO;
}

- (void)ChangeCompositionRange:(const CefRange*)range
              character_bounds:(const std::vector<CefRect>*)bounds {
  if (range != nullptr) {
    composition_range_ = *range;
    // The browser's invalid range (any negative start) is no range, and a range that ends
    // before it starts is empty: neither may reach the input method as a huge one.
    if (range->from < 0) {
      markedRange_ = NSMakeRange(NSNotFound, 0);
    } else {
      const int length = range->to > range->from ? range->to - range->from : 0;
      markedRange_ =
          NSMakeRange(static_cast<NSUInteger>(range->from), static_cast<NSUInteger>(length));
    }
  }
  if (bounds != nullptr && bounds != &composition_bounds_) composition_bounds_ = *bounds;
}

// --- Text-input client queries -----------------------------------------------------------------

// Made on first use. Its client is an endpoint without a handler, owned by this endpoint: an
// input context does not retain its client.
- (NSTextInputContext*)inputContext {
  if (text_input_context == nil) {
    text_input_context =
        [[NSTextInputContext alloc] initWithClient:[[TAVHtmlEngineIpcClientEndpoint alloc] init]];
  }
  return text_input_context;
}

- (id)getInnerTextInputClient {
  Guarded guarded = Guard(m_cefHandler);
  id client = guarded && guarded.Host() ? [[self inputContext] client] : nil;
  if (client == nil) {
    try {
      qorl::tavhtmlengine::ScopedAutoReleasePool pool;
      ktfoundation::util::KTLog::Error(
          "no valid NSTextInputClient returned from CEF, IME will not work!");
    } catch (...) {
      // A log that cannot be written is no reason to fail the host's call.
    }
  }
  return client;
}

- (void)doCommandBySelector:(SEL)selector {
  id client = [self getInnerTextInputClient];
  if (client != nil) [client doCommandBySelector:selector];
}

- (NSRange)selectedRange {
  if (selectedRange_.location == NSNotFound || selectedRange_.length == 0) {
    return NSMakeRange(NSNotFound, 0);
  }
  return selectedRange_;
}

- (NSRange)markedRange {
  return hasMarkedText_ ? markedRange_ : NSMakeRange(NSNotFound, 0);
}

- (BOOL)hasMarkedText {
  return hasMarkedText_;
}

- (NSAttributedString*)attributedSubstringForProposedRange:(NSRange)range
                                               actualRange:(NSRangePointer)actualRange {
  (void)range;
  (void)actualRange;
  return nil;
}

- (NSArray*)validAttributesForMarkedText {
  if (validAttributesForMarkedText_ == nil) {
    validAttributesForMarkedText_ = [[NSArray alloc]
        initWithObjects:NSUnderlineStyleAttributeName, NSUnderlineColorAttributeName,
                        NSMarkedClauseSegmentAttributeName,
                        NSTextInputReplacementRangeAttributeName, nil];
  }
  return validAttributesForMarkedText_;
}

- (NSUInteger)characterIndexForPoint:(NSPoint)point {
  (void)point;
  return NSNotFound;
}

- (CGRect)firstViewRectForCharacterRange:(NSRange)range actualRange:(NSRangePointer)actualRange {
  if (actualRange != nullptr) {
    actualRange->location = composition_bounds_.empty()
                                ? static_cast<NSUInteger>(NSNotFound)
                                : static_cast<NSUInteger>(composition_bounds_.size() - 1);
    actualRange->length = range.length;
  }
  if (composition_bounds_.empty()) return CGRectZero;
  const CefRect& last = composition_bounds_.back();
  return CGRectMake(last.x, last.y, last.width, last.height);
}

- (CGRect)screenRectFromViewRect:(CGRect)rect {
  Guarded guarded = Guard(m_cefHandler);
  scoped_refptr<CefBrowserHost> host = guarded.Host();
  scoped_refptr<CefClient> client = host ? host->GetClient() : nullptr;
  scoped_refptr<CefRenderHandler> renderHandler = client ? client->GetRenderHandler() : nullptr;
  if (!renderHandler) return CGRectNull;
  int screenX = 0;
  int screenY = 0;
  if (!renderHandler->GetScreenPoint(guarded.browser, TruncatedToInt(rect.origin.x),
                                     TruncatedToInt(rect.origin.y), screenX, screenY)) {
    return CGRectNull;
  }
  return CGRectMake(screenX, screenY, rect.size.width, rect.size.height);
}

- (NSRect)firstRectForCharacterRange:(NSRange)range actualRange:(NSRangePointer)actualRange {
  CGRect rect = [self screenRectFromViewRect:[self firstViewRectForCharacterRange:range
                                                                      actualRange:actualRange]];
  rect.origin.y = rect.origin.y >= rect.size.height ? rect.origin.y - rect.size.height : 0;
  return NSMakeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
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
