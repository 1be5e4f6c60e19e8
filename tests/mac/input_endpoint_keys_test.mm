// Keyboard and input-method composition through the input endpoint in the browser-side test
// program, called over Distributed Objects as the host and its input context call it: key
// events with their codes and modifiers, the input method's hold on Return and the arrows,
// scripted composition sessions inside and outside the key-event bracket, underlines, the
// text-input queries, and the endpoint's own input context.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cocoa/NSTextInputAttributes.h"
#include "mac/input_endpoint_session.h"
#include "mac/src/TAVHtmlEngineApplication.h"
#include "mac/src/TAVHtmlEngineIpcClientEndpoint.h"

namespace {

using Calls = std::vector<std::string>;
using tav::testing::EndpointBrowser;
using tav::testing::kCapsLock;
using tav::testing::kCommand;
using tav::testing::kControl;
using tav::testing::kFunction;
using tav::testing::kHelp;
using tav::testing::kNumericPad;
using tav::testing::kOption;
using tav::testing::kShift;
using tav::testing::WithEndpoint;

const NSRange kNoRange = {NSNotFound, 0};

NSString* Text(const char* utf8) { return utf8 ? [NSString stringWithUTF8String:utf8] : nil; }

NSEvent* Key(unsigned short keyCode, const char* characters, NSUInteger flags = 0,
             const char* unmodified = nullptr) {
  return [NSEvent keyEventWithType:NSKeyDown
                          location:NSMakePoint(0, 0)
                     modifierFlags:flags
                         timestamp:0
                      windowNumber:0
                           context:nil
                        characters:Text(characters)
       charactersIgnoringModifiers:Text(unmodified ? unmodified : characters)
                         isARepeat:NO
                           keyCode:keyCode];
}

// --- The browser calls, as the browser records them ------------------------------------------

std::string KeyEvent(const char* type, int code, unsigned character, unsigned modifiers,
                     unsigned unmodified) {
  char text[256];
  std::snprintf(text, sizeof text,
                "SendKeyEvent({type=%s, modifiers=0x%x, windows_key_code=0, native_key_code=%d, "
                "is_system_key=0, character=U+%04X, unmodified_character=U+%04X, "
                "focus_on_editable_field=0})",
                type, modifiers, code, character, unmodified);
  return text;
}

std::string KeyDown(int code, unsigned character, unsigned modifiers = 0) {
  return KeyEvent("KEYEVENT_KEYDOWN", code, character, modifiers, character);
}

std::string Char(int code, unsigned character, unsigned modifiers = 0) {
  return KeyEvent("KEYEVENT_CHAR", code, character, modifiers, character);
}

std::string KeyUp(int code, unsigned character, unsigned modifiers = 0) {
  return KeyEvent("KEYEVENT_KEYUP", code, character, modifiers, character);
}

std::string Underline(int from, int to, unsigned colour = 0xff000000, bool thick = false) {
  char text[128];
  std::snprintf(text, sizeof text,
                "{range=(%d,%d), color=0x%08x, background_color=0x00000000, thick=%d}", from, to,
                colour, thick ? 1 : 0);
  return text;
}

std::string Composition(const std::string& text, const std::vector<std::string>& underlines,
                        const char* replacement, const char* selection) {
  std::string list;
  for (const std::string& underline : underlines) list += (list.empty() ? "" : ", ") + underline;
  return "ImeSetComposition(\"" + text + "\", [" + list + "], replacement_range=" + replacement +
         ", selection_range=" + selection + ")";
}

std::string Commit(const std::string& text, const char* replacement = "(-1,-1)") {
  return "ImeCommitText(\"" + text + "\", replacement_range=" + replacement +
         ", relative_cursor_pos=0)";
}

const char kDummy[] =
    "ImeSetComposition(\".\", [], replacement_range=(-1,-1), selection_range=(0,0))";
const char kCancel[] = "ImeCancelComposition()";
const char kFinish[] = "ImeFinishComposingText(keep_selection=false)";

// UTF-8 of the texts typed below.
#define TEXT_KA "\xE3\x81\x8B"          // HIRAGANA LETTER KA
#define TEXT_A "\xE3\x81\x82"           // HIRAGANA LETTER A
#define TEXT_KAN "\xE6\xBC\xA2"         // a CJK ideograph
#define TEXT_E_ACUTE "\xC3\xA9"         // LATIN SMALL LETTER E WITH ACUTE
#define TEXT_LEFT_ARROW "\xEF\x9C\x82"  // AppKit's U+F702

// --- The host's calls -----------------------------------------------------------------------

enum class Op { kPress, kInsert, kMark, kUnmark, kKeyDown };

// One call of the host or its input context; a press is a key event's bracket with the calls
// the input context makes inside it.
struct Step {
  Op op;
  unsigned short keyCode = 0;
  const char* characters = nullptr;
  NSUInteger flags = 0;
  std::vector<Step> inside = {};
  const char* text = nullptr;
  NSRange selection = {0, 0};
  NSRange replacement = {NSNotFound, 0};
};

Step Press(unsigned short keyCode, const char* characters, std::vector<Step> inside = {},
           NSUInteger flags = 0) {
  return Step{Op::kPress, keyCode, characters, flags, std::move(inside)};
}

Step Insert(const char* text, NSRange replacement = kNoRange) {
  Step step{Op::kInsert};
  step.text = text;
  step.replacement = replacement;
  return step;
}

Step Mark(const char* text, NSRange selection, NSRange replacement = kNoRange) {
  Step step{Op::kMark};
  step.text = text;
  step.selection = selection;
  step.replacement = replacement;
  return step;
}

Step Unmark() { return Step{Op::kUnmark}; }

// The four-argument key-down, as the host may send it at any time.
Step KeyDownCall(unsigned short keyCode, const char* characters, NSUInteger flags = 0) {
  return Step{Op::kKeyDown, keyCode, characters, flags};
}

void Play(id<TAVHtmlEngineIpcClientProtocol> endpoint, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.op) {
      case Op::kPress: {
        NSEvent* event = Key(step.keyCode, step.characters, step.flags);
        [endpoint HandleKeyEventBeforeTextInputClient:event];
        Play(endpoint, step.inside);
        [endpoint HandleKeyEventAfterTextInputClient:event];
        break;
      }
      case Op::kInsert:
        [endpoint insertText:Text(step.text) replacementRange:step.replacement];
        break;
      case Op::kMark:
        [endpoint setMarkedText:Text(step.text)
                  selectedRange:step.selection
               replacementRange:step.replacement];
        break;
      case Op::kUnmark:
        [endpoint unmarkText];
        break;
      case Op::kKeyDown: {
        NSString* characters = Text(step.characters);
        const unichar character = [characters length] ? [characters characterAtIndex:0] : 0;
        [endpoint keyDown:step.keyCode
                             character:character
            characterIgnoringModifiers:character
                         modifierFlags:step.flags];
        break;
      }
    }
  }
}

// Back to the state of a fresh endpoint: the bracket closed, no composition, the input method
// off, the next key's bracket opening with the dummy composition, no composition range or
// character rectangles; the calls this makes are dropped.
void Reset(EndpointBrowser& browser) {
  id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
  NSEvent* z = Key(6, "z");
  [endpoint HandleKeyEventAfterTextInputClient:z];
  [endpoint setMarkedText:@"" selectedRange:NSMakeRange(0, 0) replacementRange:kNoRange];
  [endpoint unmarkText];
  [endpoint HandleKeyEventBeforeTextInputClient:z];
  [endpoint HandleKeyEventAfterTextInputClient:z];
  [browser.Control() changeCompositionRange:0 to:0 characterBounds:@""];
  [browser.Control() setKeyEventHandled:false];
  browser.Calls();
}

// What the host can tell of the input-method state.
struct State {
  bool hasMarkedText;
  bool held;       // the input method holds Return back: its key-down answers NO, sends nothing
  bool dummyNext;  // the next key's bracket opens with the dummy composition
  NSRange selectedRange;
};

bool operator==(const State& a, const State& b) {
  return a.hasMarkedText == b.hasMarkedText && a.held == b.held && a.dummyNext == b.dummyNext &&
         NSEqualRanges(a.selectedRange, b.selectedRange);
}

std::ostream& operator<<(std::ostream& out, const State& state) {
  return out << "{hasMarkedText=" << state.hasMarkedText << ", held=" << state.held
             << ", dummyNext=" << state.dummyNext << ", selectedRange=("
             << (state.selectedRange.location == NSNotFound
                     ? std::string("NSNotFound")
                     : std::to_string(state.selectedRange.location))
             << ", " << state.selectedRange.length << ")}";
}

// Reads the state; opens a bracket to see whether the dummy comes, so call Reset after it.
State Probe(EndpointBrowser& browser) {
  id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
  State state;
  state.hasMarkedText = [endpoint hasMarkedText];
  state.selectedRange = [endpoint selectedRange];
  [browser.Control() setKeyEventHandled:true];
  const bool answer = [endpoint keyDown:36
                              character:'\r'
             characterIgnoringModifiers:'\r'
                          modifierFlags:0];
  const Calls returned = browser.Calls();
  [browser.Control() setKeyEventHandled:false];
  state.held = returned.empty();
  EXPECT_EQ(answer, !state.held);
  if (!state.held) {
    EXPECT_EQ(returned, (Calls{KeyDown(36, '\r'), Char(36, '\r')}));
  }
  [endpoint HandleKeyEventBeforeTextInputClient:Key(6, "z")];
  const Calls opened = browser.Calls();
  state.dummyNext = !opened.empty();
  if (state.dummyNext) {
    EXPECT_EQ(opened, (Calls{kDummy, kCancel}));
  }
  return state;
}

// --- Key codes and modifiers ------------------------------------------------------------------

// The numeric pad's macOS virtual key codes, and whether each key gives a character event also
// when it comes flagged as a function or pad key.
struct PadKey {
  int code;
  const char* name;
  bool character;
};

const PadKey kPadKeys[] = {
    {65, "decimal", true}, {67, "multiply", true}, {69, "plus", true},  {71, "clear", false},
    {75, "divide", true},  {76, "enter", true},    {78, "minus", true}, {81, "equals", true},
    {82, "0", true},       {83, "1", true},        {84, "2", true},     {85, "3", true},
    {86, "4", true},       {87, "5", true},        {88, "6", true},     {89, "7", true},
    {91, "8", true},       {92, "9", true},
};

const PadKey* PadKeyOf(int code) {
  for (const PadKey& key : kPadKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

TEST(InputEndpointKeys, EveryKeyCodeWithEveryKindOfFlag) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    std::vector<int> codes = {-1, 128, 255, 1000, INT_MAX};
    for (int code = 0; code < 128; ++code) codes.push_back(code);
    const NSUInteger kinds[] = {0, kNumericPad, kFunction, kFunction | kNumericPad};
    for (int code : codes) {
      const PadKey* pad = PadKeyOf(code);
      for (NSUInteger flags : kinds) {
        SCOPED_TRACE("key code " + std::to_string(code) + " flags " + std::to_string(flags));
        const unsigned modifiers = pad || (flags & kNumericPad) ? 0x200 : 0;
        const bool character = flags == 0 || (pad && pad->character);
        Calls expected = {KeyDown(code, 'x', modifiers)};
        if (character) expected.push_back(Char(code, 'x', modifiers));
        EXPECT_FALSE([endpoint keyDown:code
                             character:'x'
            characterIgnoringModifiers:'x'
                         modifierFlags:flags]);
        EXPECT_EQ(browser.Calls(), expected);
        EXPECT_FALSE([endpoint keyUp:code
                             character:'x'
            characterIgnoringModifiers:'x'
                         modifierFlags:flags]);
        EXPECT_EQ(browser.Calls(), Calls{KeyUp(code, 'x', modifiers)});
      }
    }
  });
}

TEST(InputEndpointKeys, KeysAsTheyAreTyped) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* name;
      int code;
      unichar character;
      NSUInteger flags;
      Calls calls;
    } cases[] = {
        {"a letter", 0, 'a', 0, {KeyDown(0, 'a'), Char(0, 'a')}},
        {"keypad 5", 87, '5', kNumericPad, {KeyDown(87, '5', 0x200), Char(87, '5', 0x200)}},
        {"keypad clear", 71, 0xF739, kNumericPad, {KeyDown(71, 0xF739, 0x200)}},
        {"keypad enter", 76, 3, kNumericPad, {KeyDown(76, 3, 0x200), Char(76, 3, 0x200)}},
        {"an arrow", 124, 0xF703, kFunction | kNumericPad, {KeyDown(124, 0xF703, 0x200)}},
        {"F5", 96, 0xF708, kFunction, {KeyDown(96, 0xF708)}},
        {"forward delete", 117, 0xF728, kFunction, {KeyDown(117, 0xF728)}},
        {"Return", 36, '\r', 0, {KeyDown(36, '\r'), Char(36, '\r')}},
        {"Tab", 48, '\t', 0, {KeyDown(48, '\t'), Char(48, '\t')}},
        {"Space", 49, ' ', 0, {KeyDown(49, ' '), Char(49, ' ')}},
    };
    [browser.Control() setKeyEventHandled:true];
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE([browser.Endpoint() keyDown:c.code
                                    character:c.character
                   characterIgnoringModifiers:c.character
                                modifierFlags:c.flags]);
      EXPECT_EQ(browser.Calls(), c.calls);
    }
  });
}

TEST(InputEndpointKeys, ModifierFlagsBecomeEventFlags) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* name;
      NSUInteger flags;
      unsigned modifiers;
    } cases[] = {
        {"none", 0, 0x0},
        {"caps lock", kCapsLock, 0x1},
        {"shift", kShift, 0x2},
        {"control", kControl, 0x4},
        {"option", kOption, 0x8},
        {"command", kCommand, 0x80},
        {"help is no event flag", kHelp, 0x0},
        {"the device-dependent low bits are not", 0xffff, 0x0},
        {"nor bits above the function key", NSUInteger{1} << 24 | NSUInteger{1} << 40, 0x0},
        {"shift and command", kShift | kCommand, 0x82},
        {"every modifier", kCapsLock | kShift | kControl | kOption | kCommand | kHelp | 0xffff,
         0x8f},
    };
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      [endpoint keyDown:0 character:'a' characterIgnoringModifiers:'a' modifierFlags:c.flags];
      [endpoint keyUp:0 character:'a' characterIgnoringModifiers:'a' modifierFlags:c.flags];
      EXPECT_EQ(browser.Calls(), (Calls{KeyDown(0, 'a', c.modifiers), Char(0, 'a', c.modifiers),
                                        KeyUp(0, 'a', c.modifiers)}));
      // On the pad the same modifiers come with the key-pad flag.
      [endpoint keyDown:83 character:'1' characterIgnoringModifiers:'1' modifierFlags:c.flags];
      EXPECT_EQ(browser.Calls(),
                (Calls{KeyDown(83, '1', c.modifiers | 0x200), Char(83, '1', c.modifiers | 0x200)}));
    }
  });
}

TEST(InputEndpointKeys, KeyDownOfAnEventTakesItsFirstUnits) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* name;
      NSEvent* event;
      Calls calls;
    } cases[] = {
        {"shift and a letter",
         Key(0, "A", kShift, "a"),
         {KeyEvent("KEYEVENT_KEYDOWN", 0, 'A', 0x2, 'a'),
          KeyEvent("KEYEVENT_CHAR", 0, 'A', 0x2, 'a')}},
        {"a dead key gives no characters",
         Key(14, "", kOption, ""),
         {KeyEvent("KEYEVENT_KEYDOWN", 14, 0, 0x8, 0), KeyEvent("KEYEVENT_CHAR", 14, 0, 0x8, 0)}},
        {"a character outside the basic plane",
         Key(0, "\xF0\x9F\x98\x80"
                "ab"),
         {KeyDown(0, 0xD83D), Char(0, 0xD83D)}},
        {"an arrow",
         Key(123, TEXT_LEFT_ARROW, kFunction | kNumericPad),
         {KeyDown(123, 0xF702, 0x200)}},
    };
    [browser.Control() setKeyEventHandled:true];
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      [browser.Endpoint() keyDown:c.event];
      EXPECT_EQ(browser.Calls(), c.calls);
    }
  });
}

TEST(InputEndpointKeys, KeysAnswerWhatTheBrowserDidWithThem) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    for (bool handled : {true, false, true}) {
      [browser.Control() setKeyEventHandled:handled];
      EXPECT_EQ([endpoint keyDown:0 character:'a' characterIgnoringModifiers:'a' modifierFlags:0],
                handled);
      EXPECT_EQ([endpoint keyUp:0 character:'a' characterIgnoringModifiers:'a' modifierFlags:0],
                handled);
    }
  });
}

// --- The input method's hold on Return, keypad Enter and the arrows -------------------------

TEST(InputEndpointKeys, TheInputMethodHoldsReturnEnterAndTheArrowsWhileItIsOn) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* name;
      std::vector<Step> steps;
      bool on;
    } states[] = {
        {"no composition yet", {}, false},
        {"a composition in progress", {Mark(TEXT_KA, {1, 0})}, true},
        {"a composition ended by unmarkText outside a key",
         {Mark(TEXT_KA, {1, 0}), Unmark()},
         true},
        {"a composition just committed outside a key",
         {Mark(TEXT_KA, {1, 0}), Insert(TEXT_KA)},
         true},
        {"committed and composing again",
         {Mark(TEXT_KA, {1, 0}), Insert(TEXT_KA), Mark(TEXT_A, {1, 0})},
         true},
        {"a key closed with nothing marked",
         {Mark(TEXT_KA, {1, 0}), Insert(TEXT_KA), Press(0, "a", {Insert("a")})},
         false},
        {"Space opened a key while composing", {Mark(TEXT_KA, {1, 0}), Press(49, " ")}, false},
    };
    // Each key with the events it sends when it is not held: key-down, character, key-up.
    const struct {
      int code;
      unichar character;
      NSUInteger flags;
      bool holdable;
      size_t events;
    } keys[] = {
        {36, '\r', 0, true, 3},
        {76, 3, kNumericPad, true, 3},
        {123, 0xF702, kFunction | kNumericPad, true, 2},
        {124, 0xF703, kFunction | kNumericPad, true, 2},
        {125, 0xF701, kFunction | kNumericPad, true, 2},
        {126, 0xF700, kFunction | kNumericPad, true, 2},
        {48, '\t', 0, false, 3},
        {49, ' ', 0, false, 3},
        {0, 'a', 0, false, 3},
        {71, 0xF739, kNumericPad, false, 2},
        {122, 0xF704, kFunction, false, 2},
        {127, 0x7F, 0, false, 3},
    };
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    for (const auto& state : states) {
      Reset(browser);
      Play(endpoint, state.steps);
      browser.Calls();
      [browser.Control() setKeyEventHandled:true];
      for (const auto& key : keys) {
        SCOPED_TRACE(std::string(state.name) + ", key code " + std::to_string(key.code));
        const bool held = state.on && key.holdable;
        EXPECT_EQ([endpoint keyDown:key.code
                                       character:key.character
                      characterIgnoringModifiers:key.character
                                   modifierFlags:key.flags],
                  !held);
        EXPECT_EQ([endpoint keyUp:key.code
                                       character:key.character
                      characterIgnoringModifiers:key.character
                                   modifierFlags:key.flags],
                  !held);
        const Calls calls = browser.Calls();
        EXPECT_EQ(calls.empty(), held);
        if (!held) {
          EXPECT_EQ(calls.size(), key.events);
        }
      }
    }
  });
}

// --- Scripted sessions ------------------------------------------------------------------------

struct Session {
  const char* name;
  std::vector<Step> before;  // brings the endpoint to the state before; its calls are not read
  std::vector<Step> steps;
  Calls calls;
  State after;
};

const std::vector<Step> kComposing = {Press(40, "k", {Mark(TEXT_KA, {1, 0})})};

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

const Session kSessions[] = {
    {"a plain letter: the dummy composition, then the key as key events",
     {},
     {Press(0, "a", {Insert("a")})},
     {kDummy, kCancel, KeyDown(0, 'a'), Char(0, 'a')},
     {false, false, true, kNoRange}},
    {"keys the input context inserts nothing or nil for go as key events, each after a dummy",
     {},
     {Press(1, "s"), Press(2, "d", {Insert(nullptr)})},
     {kDummy, kCancel, KeyDown(1, 's'), Char(1, 's'), kDummy, kCancel, KeyDown(2, 'd'),
      Char(2, 'd')},
     {false, false, true, kNoRange}},
    {"a non-ASCII character outside a composition is committed as text, not sent as keys",
     {},
     {Press(14, TEXT_E_ACUTE, {Insert(TEXT_E_ACUTE)})},
     {kDummy, kCancel, Commit(TEXT_E_ACUTE)},
     {false, false, true, kNoRange}},
    {"two characters from one key are committed together",
     {},
     {Press(0, "a", {Insert("a"), Insert("b")})},
     {kDummy, kCancel, Commit("ab")},
     {false, false, true, kNoRange}},
    {"a composition begun inside the bracket is set when it closes",
     {},
     {Press(40, "k", {Mark(TEXT_KA, {0, 1})})},
     {kDummy, kCancel, Composition(TEXT_KA, {Underline(0, 1)}, "(-1,-1)", "(0,1)")},
     {true, true, false, {0, 1}}},
    {"a composition goes on with no dummy",
     kComposing,
     {Press(0, "a", {Mark(TEXT_KA TEXT_A, {2, 0})})},
     {Composition(TEXT_KA TEXT_A, {Underline(0, 2)}, "(-1,-1)", "(2,2)")},
     {true, true, false, kNoRange}},
    {"a replacement range given inside the bracket goes with the composition",
     {},
     {Press(40, "k", {Mark(TEXT_KA, {1, 0}, {2, 1})})},
     {kDummy, kCancel, Composition(TEXT_KA, {Underline(0, 1)}, "(2,3)", "(1,1)")},
     {true, true, false, kNoRange}},
    {"Return with insertText: commits the composition, then cancels it",
     kComposing,
     {Press(36, "\r", {Insert(TEXT_KA)})},
     {Commit(TEXT_KA), kCancel},
     {false, false, false, kNoRange}},
    {"the key after a commit gets no dummy either; the one after it does",
     Then(kComposing, {Press(36, "\r", {Insert(TEXT_KA)})}),
     {Press(0, "a", {Insert("a")})},
     {KeyDown(0, 'a'), Char(0, 'a')},
     {false, false, true, kNoRange}},
    {"one ASCII character that ends a composition is committed as text",
     kComposing,
     {Press(0, "a", {Insert("a")})},
     {Commit("a"), kCancel},
     {false, false, false, kNoRange}},
    {"unmarkText inside the bracket finishes the composition",
     kComposing,
     {Press(36, "\r", {Unmark()})},
     {kFinish},
     {false, false, false, kNoRange}},
    {"a composition emptied inside the bracket is cancelled",
     kComposing,
     {Press(51, "\x7F", {Mark("", {0, 0})})},
     {kCancel},
     {false, false, false, kNoRange}},
    {"a commit and a new composition from one key",
     kComposing,
     {Press(0, "a", {Insert(TEXT_KA), Mark("a", {1, 0})})},
     {Commit(TEXT_KA), Composition("a", {Underline(0, 1)}, "(-1,-1)", "(1,1)")},
     {true, true, false, kNoRange}},
    {"Space converting a composition: set again when the key closes",
     kComposing,
     {Press(49, " ", {Mark(TEXT_KAN, {0, 1})})},
     {Composition(TEXT_KAN, {Underline(0, 1)}, "(-1,-1)", "(0,1)")},
     {true, true, false, {0, 1}}},
    {"Space lets Return through inside its bracket; the composition stays",
     kComposing,
     {Press(49, " ", {KeyDownCall(36, "\r")})},
     {KeyDown(36, '\r'), Char(36, '\r')},
     {true, false, false, kNoRange}},
    {"Tab, an arrow, Return and keypad Enter open no dummy; only Tab and the arrow go as keys",
     {},
     {Press(48, "\t"), Press(123, TEXT_LEFT_ARROW, {}, kFunction | kNumericPad), Press(36, "\r"),
      Press(76, "\x03", {}, kNumericPad)},
     {KeyDown(48, '\t'), Char(48, '\t'), KeyDown(123, 0xF702, 0x200)},
     {false, false, true, kNoRange}},
    {"a composition set outside the bracket stays through a key that opens no dummy",
     {Mark("abc", {3, 0})},
     {Press(36, "\r")},
     {},
     {true, true, false, kNoRange}},
    {"setMarkedText outside the bracket is set at once",
     {},
     {Mark("abc", {3, 0})},
     {Composition("abc", {Underline(0, 3)}, "(-1,-1)", "(3,3)")},
     {true, true, true, kNoRange}},
    {"a nil composition outside the bracket has one empty underline",
     {},
     {Mark(nullptr, {0, 0})},
     {Composition("", {Underline(0, 0)}, "(-1,-1)", "(0,0)")},
     {false, true, true, kNoRange}},
    {"insertText outside the bracket commits at once; Return stays held until a key closes",
     {Mark("abc", {3, 0})},
     {Insert("abd", {0, 3})},
     {Commit("abd", "(0,3)")},
     {false, true, true, kNoRange}},
    {"ranges reach the browser as the low 32 bits of their ends",
     {},
     {Insert("x", {(NSUInteger{1} << 32) + 2, 3}), Mark("y", {(NSUInteger{1} << 33) + 1, 0})},
     {Commit("x", "(2,5)"), Composition("y", {Underline(0, 1)}, "(-1,-1)", "(1,1)")},
     {true, true, true, kNoRange}},
    {"unmarkText outside the bracket finishes at once; Return stays held",
     {Mark("abc", {3, 0})},
     {Unmark()},
     {kFinish},
     {false, true, true, kNoRange}},
    {"a key closing after a commit outside lets Return through again",
     {Mark("abc", {3, 0}), Insert("abc")},
     {Press(0, "a", {Insert("a")})},
     {kDummy, kCancel, KeyDown(0, 'a'), Char(0, 'a')},
     {false, false, true, kNoRange}},
};

TEST(InputEndpointComposition, ScriptedSessions) {
  WithEndpoint([](EndpointBrowser& browser) {
    for (const Session& session : kSessions) {
      SCOPED_TRACE(session.name);
      Reset(browser);
      Play(browser.Endpoint(), session.before);
      browser.Calls();
      Play(browser.Endpoint(), session.steps);
      EXPECT_EQ(browser.Calls(), session.calls);
      EXPECT_EQ(Probe(browser), session.after);
    }
  });
}

// An attributed composition: runs of (length, underline style or -1 for none, underline colour
// as device RGBA or alpha -1 for none).
struct UnderlineRun {
  int length;
  int style;
  double red, green, blue, alpha;
};

NSAttributedString* Attributed(const char* text, const std::vector<UnderlineRun>& runs,
                               NSColor* (*colour)(const UnderlineRun&)) {
  NSMutableAttributedString* string =
      [[[NSMutableAttributedString alloc] initWithString:Text(text)] autorelease];
  int at = 0;
  for (const UnderlineRun& run : runs) {
    NSMutableDictionary* attributes = [NSMutableDictionary dictionary];
    if (run.style >= 0) {
      [attributes setObject:[NSNumber numberWithInt:run.style]
                     forKey:NSUnderlineStyleAttributeName];
    }
    if (run.alpha >= 0) [attributes setObject:colour(run) forKey:NSUnderlineColorAttributeName];
    [string setAttributes:attributes range:NSMakeRange(at, run.length)];
    at += run.length;
  }
  return string;
}

NSColor* DeviceRGB(const UnderlineRun& run) {
  return [NSColor colorWithDeviceRed:run.red green:run.green blue:run.blue alpha:run.alpha];
}

NSColor* CalibratedWhite(const UnderlineRun& run) {
  return [NSColor colorWithCalibratedWhite:run.red alpha:run.alpha];
}

TEST(InputEndpointComposition, UnderlinesOfAnAttributedComposition) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* name;
      const char* text;
      std::vector<UnderlineRun> runs;
      NSColor* (*colour)(const UnderlineRun&);
      std::vector<std::string> underlines;
    } cases[] = {
        {"a single underline", "abc", {{3, 1, 0, 0, 0, -1}}, DeviceRGB, {Underline(0, 3)}},
        {"a thick one",
         "abc",
         {{3, 2, 0, 0, 0, -1}},
         DeviceRGB,
         {Underline(0, 3, 0xff000000, true)}},
        {"a double one counts as thick",
         "abc",
         {{3, 9, 0, 0, 0, -1}},
         DeviceRGB,
         {Underline(0, 3, 0xff000000, true)}},
        {"a style of none is still a style",
         "abc",
         {{3, 0, 0, 0, 0, -1}},
         DeviceRGB,
         {Underline(0, 3)}},
        {"its colour, components rounded half away from zero",
         "abc",
         {{3, 1, 1.0, 0.5, 0, 1.0}},
         DeviceRGB,
         {Underline(0, 3, 0xffff8000)}},
        {"a half-transparent colour",
         "abc",
         {{3, 1, 0.2, 0.4, 0.6, 0.5}},
         DeviceRGB,
         {Underline(0, 3, 0x80336699)}},
        {"a colour of another space, through device RGB",
         "abc",
         {{3, 1, 1.0, 0, 0, 1.0}},
         CalibratedWhite,
         {Underline(0, 3, 0xffffffff)}},
        {"a run without a style has no underline",
         "abc" TEXT_KA,
         {{1, -1, 0, 0, 0, -1}, {3, 1, 0, 0, 0, -1}},
         DeviceRGB,
         {Underline(1, 4)}},
        {"a colour without a style has none either", "abc", {{3, -1, 1, 0, 0, 1}}, DeviceRGB, {}},
        {"clauses of an input method",
         TEXT_KA TEXT_A TEXT_KAN,
         {{2, 1, 0, 0, 0, -1}, {1, 2, 0, 0, 1.0, 1.0}},
         DeviceRGB,
         {Underline(0, 2), Underline(2, 3, 0xff0000ff, true)}},
        {"runs with the same attributes are one",
         "abcd",
         {{2, 1, 0, 0, 0, -1}, {2, 1, 0, 0, 0, -1}},
         DeviceRGB,
         {Underline(0, 4)}},
        {"an empty composition has none", "", {}, DeviceRGB, {}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      [browser.Endpoint() setMarkedText:Attributed(c.text, c.runs, c.colour)
                          selectedRange:NSMakeRange(0, 0)
                       replacementRange:kNoRange];
      EXPECT_EQ(browser.Calls(), Calls{Composition(c.text, c.underlines, "(-1,-1)", "(0,0)")});
      EXPECT_EQ([browser.Endpoint() hasMarkedText], *c.text != 0);
    }
  });
}

// --- Without handler or browser ---------------------------------------------------------------

TEST(InputEndpointComposition, WithoutHandlerOrBrowserNothingHappensAndTheStateStays) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    const std::vector<Step> everything = {
        Press(0, "a", {Insert("a"), Mark("b", {1, 0}), Unmark(), KeyDownCall(0, "a")}),
        Insert(TEXT_KA), Mark(TEXT_KA, {1, 0}), Unmark(), KeyDownCall(36, "\r")};
    for (const char* missing : {"browser", "handler"}) {
      SCOPED_TRACE(missing);
      Reset(browser);
      Play(endpoint, Then(kComposing, {Press(0, "a", {Mark(TEXT_KA TEXT_A, {0, 2})})}));
      browser.Calls();
      if (std::string(missing) == "browser") {
        [browser.Control() setBrowserPresent:false];
      } else {
        [browser.Control() setHandlerInstalled:false];
      }
      [browser.Control() setKeyEventHandled:true];
      Play(endpoint, everything);
      EXPECT_FALSE([endpoint keyDown:0
                           character:'a'
          characterIgnoringModifiers:'a'
                       modifierFlags:0]);
      EXPECT_FALSE([endpoint keyUp:0 character:'a' characterIgnoringModifiers:'a' modifierFlags:0]);
      EXPECT_EQ(browser.Calls(), Calls{});
      [browser.Control() setBrowserPresent:true];
      [browser.Control() setHandlerInstalled:true];
      EXPECT_EQ(Probe(browser), (State{true, true, false, {0, 2}}));
    }
  });
}

// --- Text-input queries -----------------------------------------------------------------------

TEST(InputEndpointTextInput, SelectedRangeIsTheCompositionsSelection) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      NSRange given;
      NSRange answered;
    } cases[] = {
        {{1, 2}, {1, 2}},
        {{0, 3}, {0, 3}},
        {{4, 0}, {NSNotFound, 0}},
        {{NSNotFound, 3}, {NSNotFound, 0}},
    };
    for (const auto& c : cases) {
      [browser.Endpoint() setMarkedText:@"abcd" selectedRange:c.given replacementRange:kNoRange];
      EXPECT_TRUE(NSEqualRanges([browser.Endpoint() selectedRange], c.answered))
          << [NSStringFromRange(c.given) UTF8String];
    }
    // Kept when the composition ends.
    [browser.Endpoint() unmarkText];
    EXPECT_TRUE(NSEqualRanges([browser.Endpoint() selectedRange], NSMakeRange(NSNotFound, 0)));
    [browser.Endpoint() setMarkedText:@"abcd"
                        selectedRange:NSMakeRange(1, 1)
                     replacementRange:kNoRange];
    [browser.Endpoint() unmarkText];
    EXPECT_TRUE(NSEqualRanges([browser.Endpoint() selectedRange], NSMakeRange(1, 1)));
  });
}

TEST(InputEndpointTextInput, MarkedRangeIsTheRangeTheBrowserReported) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    const struct {
      const char* name;
      int from;
      int to;
      NSRange marked;
    } cases[] = {
        {"a range", 3, 7, {3, 4}},
        {"an empty one", 5, 5, {5, 0}},
        {"from the start", 0, 2, {0, 2}},
        {"the browser's invalid range is none", -1, -1, {NSNotFound, 0}},
        {"one that ends before it starts is empty", 5, 2, {5, 0}},
        {"a negative start is none", -3, 4, {NSNotFound, 0}},
        {"up to the largest end", INT_MAX - 1, INT_MAX, {INT_MAX - 1, 1}},
    };
    EXPECT_TRUE(NSEqualRanges([endpoint markedRange], NSMakeRange(NSNotFound, 0)));
    [endpoint setMarkedText:@"abcdefgh" selectedRange:NSMakeRange(0, 0) replacementRange:kNoRange];
    // The range the browser last reported, (0, 0) before it reports one.
    EXPECT_TRUE(NSEqualRanges([endpoint markedRange], NSMakeRange(0, 0)));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      [browser.Control() changeCompositionRange:c.from to:c.to characterBounds:@""];
      EXPECT_TRUE(NSEqualRanges([endpoint markedRange], c.marked))
          << [NSStringFromRange([endpoint markedRange]) UTF8String];
    }
    [browser.Control() changeCompositionRange:3 to:7 characterBounds:@""];
    [endpoint unmarkText];
    EXPECT_TRUE(NSEqualRanges([endpoint markedRange], NSMakeRange(NSNotFound, 0)));
    EXPECT_EQ(browser.Calls().size(), 2u);  // the composition set and finished, nothing else
  });
}

std::string Rect(double x, double y, double width, double height) {
  char text[128];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", x, y, width, height);
  return text;
}

std::string Rect(NSRect rect) {
  return Rect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

std::string Rect(CGRect rect) {
  return Rect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

TEST(InputEndpointTextInput, FirstRectangleIsTheLastCharacterOnTheScreen) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* name;
      NSString* bounds;
      CGPoint origin;
      bool placed;
      bool renderHandler;
      NSRange asked;
      NSRange actual;
      const char* rect;
      Calls calls;
    } cases[] = {
        {"the last of three, raised by its height",
         @"10 20 5 8 30 40 6 9 50 60 7 10",
         CGPointMake(100, 200),
         true,
         true,
         NSMakeRange(0, 1),
         NSMakeRange(2, 1),
         "(150, 250, 7, 10)",
         {"render handler GetScreenPoint(browser 1, 50, 60)"}},
        {"whatever range is asked",
         @"10 20 5 8 30 40 6 9 50 60 7 10",
         CGPointMake(100, 200),
         true,
         true,
         NSMakeRange(7, 4),
         NSMakeRange(2, 4),
         "(150, 250, 7, 10)",
         {"render handler GetScreenPoint(browser 1, 50, 60)"}},
        {"one near the top of the screen stays at its top",
         @"3 4 8 16",
         CGPointMake(0, 5),
         true,
         true,
         NSMakeRange(0, 0),
         NSMakeRange(0, 0),
         "(3, 0, 8, 16)",
         {"render handler GetScreenPoint(browser 1, 3, 4)"}},
        {"no rectangles: the empty one at the origin, and no actual range",
         @"",
         CGPointMake(100, 200),
         true,
         true,
         NSMakeRange(0, 2),
         NSMakeRange(NSNotFound, 2),
         "(100, 200, 0, 0)",
         {"render handler GetScreenPoint(browser 1, 0, 0)"}},
        {"a render handler that cannot place points",
         @"50 60 7 10",
         CGPointMake(100, 200),
         false,
         true,
         NSMakeRange(0, 1),
         NSMakeRange(0, 1),
         "(inf, inf, 0, 0)",
         {"render handler GetScreenPoint(browser 1, 50, 60)"}},
        {"no render handler",
         @"50 60 7 10",
         CGPointMake(100, 200),
         true,
         false,
         NSMakeRange(0, 1),
         NSMakeRange(0, 1),
         "(inf, inf, 0, 0)",
         {}},
    };
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      [browser.Control() changeCompositionRange:0 to:1 characterBounds:c.bounds];
      [browser.Control() setScreenOrigin:c.origin answered:c.placed];
      [browser.Control() setRenderHandlerPresent:c.renderHandler];
      NSRange actual = NSMakeRange(12345, 678);
      EXPECT_EQ(Rect([endpoint firstRectForCharacterRange:c.asked actualRange:&actual]), c.rect);
      EXPECT_TRUE(NSEqualRanges(actual, c.actual)) << [NSStringFromRange(actual) UTF8String];
      EXPECT_EQ(browser.Calls(), c.calls);
    }
  });
}

TEST(InputEndpointTextInput, FirstRectangleWithoutHandlerOrBrowserIsNone) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    [browser.Control() changeCompositionRange:0 to:1 characterBounds:@"50 60 7 10"];
    [browser.Control() setBrowserPresent:false];
    NSRange actual = NSMakeRange(0, 0);
    EXPECT_EQ(Rect([endpoint firstRectForCharacterRange:NSMakeRange(0, 1) actualRange:&actual]),
              "(inf, inf, 0, 0)");
    [browser.Control() setBrowserPresent:true];
    [browser.Control() setHandlerInstalled:false];
    EXPECT_EQ(Rect([endpoint firstRectForCharacterRange:NSMakeRange(0, 1) actualRange:&actual]),
              "(inf, inf, 0, 0)");
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

TEST(InputEndpointTextInput, TheOtherQueriesAnswerTheirFixedValues) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    NSArray* names = [endpoint validAttributesForMarkedText];
    ASSERT_NE(names, nil);
    ASSERT_EQ([names count], 4u);
    NSString* const expected[] = {NSUnderlineStyleAttributeName, NSUnderlineColorAttributeName,
                                  NSMarkedClauseSegmentAttributeName,
                                  NSTextInputReplacementRangeAttributeName};
    for (NSUInteger i = 0; i < 4; ++i) {
      EXPECT_TRUE([[names objectAtIndex:i] isEqual:expected[i]]) << i;
    }
    EXPECT_EQ([endpoint characterIndexForPoint : NSMakePoint(5, 5)], NSUInteger { NSNotFound });
    NSRange actual = NSMakeRange(7, 8);
    EXPECT_EQ([endpoint attributedSubstringForProposedRange:NSMakeRange(0, 1) actualRange:&actual],
              nil);
    EXPECT_TRUE(NSEqualRanges(actual, NSMakeRange(7, 8)));
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

// --- Commands, cancelling, the endpoint's own input context ---------------------------------

TEST(InputEndpointTextInput, CommandsEndInTheInnerClientsErrorLine) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    const std::string line =
        "ERROR no valid NSTextInputClient returned from CEF, IME will not work!\n";
    [browser.Control() takeLog];
    Play(endpoint, kComposing);
    browser.Calls();
    [endpoint doCommandBySelector:@selector(insertNewline:)];
    [endpoint doCommandBySelector:@selector(moveLeft:)];
    EXPECT_EQ(std::string([[browser.Control() takeLog] UTF8String]), line + line);
    [browser.Control() setBrowserPresent:false];
    [endpoint doCommandBySelector:@selector(insertNewline:)];
    [browser.Control() setBrowserPresent:true];
    [browser.Control() setHandlerInstalled:false];
    [endpoint doCommandBySelector:@selector(insertNewline:)];
    EXPECT_EQ(std::string([[browser.Control() takeLog] UTF8String]), line + line);
    [browser.Control() setHandlerInstalled:true];
    EXPECT_EQ(browser.Calls(), Calls{});
    EXPECT_EQ(Probe(browser), (State{true, true, false, kNoRange}));
  });
}

TEST(InputEndpointTextInput, CancellingDropsTheCompositionWithoutTellingTheBrowser) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    [browser.Control() cancelComposition];
    EXPECT_FALSE([endpoint hasMarkedText]);
    Play(endpoint, kComposing);
    browser.Calls();
    [browser.Control() cancelComposition];
    EXPECT_FALSE([endpoint hasMarkedText]);
    EXPECT_EQ(browser.Calls(), Calls{});
    // The input method is still on until a key closes with nothing marked.
    [browser.Control() setKeyEventHandled:true];
    EXPECT_FALSE([endpoint keyDown:36
                         character:'\r'
        characterIgnoringModifiers:'\r'
                     modifierFlags:0]);
    Play(endpoint, {Press(0, "a", {Insert("a")})});
    EXPECT_EQ(browser.Calls(), (Calls{KeyDown(0, 'a'), Char(0, 'a')}));
    EXPECT_TRUE([endpoint keyDown:36
                         character:'\r'
        characterIgnoringModifiers:'\r'
                     modifierFlags:0]);
  });
}

// In this process, under the X display with the browser-owning process's application: the
// endpoint's input context is AppKit's, made once, and its client another endpoint that only
// this one holds.
TEST(InputEndpointTextInput, TheEndpointsInputContextIsAppKitsOwn) {
  tav::testing::RunWithPrivateHome([](const std::string&) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    [TAVHtmlEngineApplication sharedApplication];
    TAVHtmlEngineIpcClientEndpoint* endpoint = [[TAVHtmlEngineIpcClientEndpoint alloc] init];
    NSTextInputContext* context = [endpoint inputContext];
    EXPECT_TRUE([context isKindOfClass:[NSTextInputContext class]]);
    EXPECT_EQ([endpoint inputContext], context);
    id client = [context client];
    EXPECT_TRUE([client isKindOfClass:[TAVHtmlEngineIpcClientEndpoint class]]);
    EXPECT_NE(client, endpoint);
    EXPECT_EQ([client retainCount], 1u);
    // Without a handler the endpoint gives no client, nor does the client itself.
    EXPECT_EQ([endpoint getInnerTextInputClient], nil);
    EXPECT_EQ([client getInnerTextInputClient], nil);
    [endpoint release];
    [pool release];
  });
}

// In this process: the character rectangles the browser-process side reports through one
// endpoint are every endpoint's, and the queries take no actual range as well.
TEST(InputEndpointTextInput, EveryEndpointOfTheProcessSharesTheReportedRectangles) {
  tav::testing::RunWithPrivateHome([](const std::string&) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    TAVHtmlEngineIpcClientEndpoint* first = [[TAVHtmlEngineIpcClientEndpoint alloc] init];
    TAVHtmlEngineIpcClientEndpoint* second = [[TAVHtmlEngineIpcClientEndpoint alloc] init];
    const CefRange range(2, 5);
    const std::vector<CefRect> bounds = {CefRect(1, 2, 3, 4), CefRect(5, 6, 7, 8)};
    [first ChangeCompositionRange:&range character_bounds:&bounds];
    EXPECT_EQ(Rect([second firstViewRectForCharacterRange:NSMakeRange(0, 1) actualRange:nullptr]),
              "(5, 6, 7, 8)");
    NSRange actual = NSMakeRange(0, 0);
    EXPECT_EQ(Rect([first firstViewRectForCharacterRange:NSMakeRange(3, 9) actualRange:&actual]),
              "(5, 6, 7, 8)");
    EXPECT_TRUE(NSEqualRanges(actual, NSMakeRange(1, 9)));
    // Without a handler there is no screen to put it on.
    EXPECT_TRUE(NSIsEmptyRect([second firstRectForCharacterRange:NSMakeRange(0, 1)
                                                     actualRange:nullptr]));
    const std::vector<CefRect> none;
    [second ChangeCompositionRange:&range character_bounds:&none];
    EXPECT_EQ(Rect([first firstViewRectForCharacterRange:NSMakeRange(0, 1) actualRange:&actual]),
              "(0, 0, 0, 0)");
    EXPECT_TRUE(NSEqualRanges(actual, NSMakeRange(NSNotFound, 1)));
    [first release];
    [second release];
    [pool release];
  });
}

}  // namespace
