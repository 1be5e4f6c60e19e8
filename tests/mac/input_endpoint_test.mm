// The input endpoint in a real browser-side process (the endpoint browser test program), called
// over Distributed Objects as the host application calls it; what reaches the handler, the
// browser host, the focused frame, the drag delegate and the real render process is read back
// from that process.
#import <Foundation/Foundation.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/test_host/TestHost.h"
#include "mac/input_endpoint_session.h"

namespace {

using Calls = std::vector<std::string>;
using tav::testing::EndpointBrowser;
using tav::testing::kCapsLock;
using tav::testing::kCommand;
using tav::testing::kControl;
using tav::testing::kFunction;
using tav::testing::kNumericPad;
using tav::testing::kOption;
using tav::testing::kShift;
using tav::testing::WithEndpoint;

// The recorded call without the frame's identifier: "Frame(3).Copy()" -> "Frame.Copy()".
std::string WithoutFrameId(const std::string& call) {
  const size_t open = call.find("Frame(");
  const size_t close = call.find(')', open);
  if (open != 0 || close == std::string::npos) return call;
  return "Frame" + call.substr(close + 1);
}

// --- Mouse and wheel -----------------------------------------------------------------------

enum class Mouse {
  kDown,
  kUp,
  kRightDown,
  kRightUp,
  kOtherDown,
  kOtherUp,
  kMoved,
  kEntered,
  kExited,
  kDragged,
  kRightDragged,
  kOtherDragged,
  kWheel,
};

struct MouseCase {
  const char* name;
  Mouse selector;
  CGPoint point;
  int clickCount;
  NSUInteger flags;
  double viewHeight;
  bool rewrite;
  CGPoint rewritten;
  float deltaX;
  float deltaY;
  const char* browserCall;  // what the browser host receives
};

void Send(id<TAVHtmlEngineIpcClientProtocol> endpoint, const MouseCase& c) {
  const CGPoint screen = CGPointMake(1, 2);
  switch (c.selector) {
    case Mouse::kDown:
      [endpoint mouseDown:c.point clickCount:c.clickCount modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kUp:
      [endpoint mouseUp:c.point clickCount:c.clickCount modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kRightDown:
      [endpoint rightMouseDown:c.point
                    clickCount:c.clickCount
                 modifierFlags:c.flags
                   screenPoint:screen];
      break;
    case Mouse::kRightUp:
      [endpoint rightMouseUp:c.point
                  clickCount:c.clickCount
               modifierFlags:c.flags
                 screenPoint:screen];
      break;
    case Mouse::kOtherDown:
      [endpoint otherMouseDown:c.point
                    clickCount:c.clickCount
                 modifierFlags:c.flags
                   screenPoint:screen];
      break;
    case Mouse::kOtherUp:
      [endpoint otherMouseUp:c.point
                  clickCount:c.clickCount
               modifierFlags:c.flags
                 screenPoint:screen];
      break;
    case Mouse::kMoved:
      [endpoint mouseMoved:c.point modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kEntered:
      [endpoint mouseEntered:c.point modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kExited:
      [endpoint mouseExited:c.point modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kDragged:
      [endpoint mouseDragged:c.point modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kRightDragged:
      [endpoint rightMouseDragged:c.point modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kOtherDragged:
      [endpoint otherMouseDragged:c.point modifierFlags:c.flags screenPoint:screen];
      break;
    case Mouse::kWheel:
      [endpoint scrollWheel:c.point
                     deltaX:c.deltaX
                     deltaY:c.deltaY
              modifierFlags:c.flags
                screenPoint:screen];
      break;
  }
}

const CGPoint kP = CGPointMake(10.7, 20.2);
const CGPoint kNone = CGPointZero;

const MouseCase kMouseCases[] = {
    {"left down, shift", Mouse::kDown, kP, 1, kShift, 100, false, kNone, 0, 0,
     "SendMouseClickEvent({x=10, y=79, modifiers=0x12}, MBT_LEFT, mouseUp=false, clickCount=1)"},
    {"left up, double click", Mouse::kUp, kP, 2, 0, 100, false, kNone, 0, 0,
     "SendMouseClickEvent({x=10, y=79, modifiers=0x10}, MBT_LEFT, mouseUp=true, clickCount=2)"},
    {"right down", Mouse::kRightDown, kP, 1, 0, 100, false, kNone, 0, 0,
     "SendMouseClickEvent({x=10, y=79, modifiers=0x40}, MBT_RIGHT, mouseUp=false, clickCount=1)"},
    {"right up, control", Mouse::kRightUp, kP, 1, kControl, 100, false, kNone, 0, 0,
     "SendMouseClickEvent({x=10, y=79, modifiers=0x44}, MBT_RIGHT, mouseUp=true, clickCount=1)"},
    {"other down", Mouse::kOtherDown, kP, 3, 0, 100, false, kNone, 0, 0,
     "SendMouseClickEvent({x=10, y=79, modifiers=0x20}, MBT_MIDDLE, mouseUp=false, clickCount=3)"},
    {"other up, option", Mouse::kOtherUp, kP, 1, kOption, 100, false, kNone, 0, 0,
     "SendMouseClickEvent({x=10, y=79, modifiers=0x28}, MBT_MIDDLE, mouseUp=true, clickCount=1)"},
    {"move ignores the device-dependent low bits", Mouse::kMoved, kP, 0, kCapsLock | 0xffff, 100,
     false, kNone, 0, 0, "SendMouseMoveEvent({x=10, y=79, modifiers=0x1}, mouseLeave=false)"},
    {"enter is a move", Mouse::kEntered, kP, 0, 0, 100, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=10, y=79, modifiers=0x0}, mouseLeave=false)"},
    {"exit leaves", Mouse::kExited, kP, 0, 0, 100, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=10, y=79, modifiers=0x0}, mouseLeave=true)"},
    {"left drag, command", Mouse::kDragged, kP, 0, kCommand, 100, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=10, y=79, modifiers=0x90}, mouseLeave=false)"},
    {"right drag", Mouse::kRightDragged, kP, 0, 0, 100, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=10, y=79, modifiers=0x40}, mouseLeave=false)"},
    {"other drag", Mouse::kOtherDragged, kP, 0, 0, 100, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=10, y=79, modifiers=0x20}, mouseLeave=false)"},
    {"wheel deltas truncate toward zero", Mouse::kWheel, kP, 0, 0, 100, false, kNone, 0.9f, -1.5f,
     "SendMouseWheelEvent({x=10, y=79, modifiers=0x0}, deltaX=0, deltaY=-1)"},
    {"wheel carries no button", Mouse::kWheel, kP, 0, kShift | 0xff, 100, false, kNone, 3, 2,
     "SendMouseWheelEvent({x=10, y=79, modifiers=0x2}, deltaX=3, deltaY=2)"},
    {"every key modifier, not the pad or function bits", Mouse::kMoved, kP, 0,
     kCapsLock | kShift | kControl | kOption | kCommand | kNumericPad | kFunction, 100, false,
     kNone, 0, 0, "SendMouseMoveEvent({x=10, y=79, modifiers=0x8f}, mouseLeave=false)"},
    {"the handler moves the view point", Mouse::kDown, kP, 1, 0, 100, true, CGPointMake(50, 25), 0,
     0, "SendMouseClickEvent({x=50, y=75, modifiers=0x10}, MBT_LEFT, mouseUp=false, clickCount=1)"},
    {"the handler moves a wheel's point", Mouse::kWheel, kP, 0, 0, 100, true, CGPointMake(7, 8), 0,
     0, "SendMouseWheelEvent({x=7, y=92, modifiers=0x0}, deltaX=0, deltaY=0)"},
    {"negative coordinates truncate toward zero", Mouse::kMoved, CGPointMake(-0.5, 100.5), 0, 0,
     100, false, kNone, 0, 0, "SendMouseMoveEvent({x=0, y=0, modifiers=0x0}, mouseLeave=false)"},
    {"the view height is asked each time", Mouse::kMoved, CGPointMake(3, 4), 0, 0, 600.5, false,
     kNone, 0, 0, "SendMouseMoveEvent({x=3, y=596, modifiers=0x0}, mouseLeave=false)"},
    {"coordinates beyond int are held at its ends", Mouse::kMoved, CGPointMake(1e12, 1e12), 0, 0,
     100, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=2147483647, y=-2147483648, modifiers=0x0}, mouseLeave=false)"},
    {"no coordinate gives 0", Mouse::kMoved, CGPointMake(NAN, 4), 0, 0, NAN, false, kNone, 0, 0,
     "SendMouseMoveEvent({x=0, y=0, modifiers=0x0}, mouseLeave=false)"},
    {"wheel deltas beyond int are held at its ends", Mouse::kWheel, kP, 0, 0, 100, false, kNone,
     1e20f, -INFINITY,
     "SendMouseWheelEvent({x=10, y=79, modifiers=0x0}, deltaX=2147483647, "
     "deltaY=-2147483648)"},
};

std::string PointText(CGPoint point) {
  std::ostringstream text;
  text << "(" << point.x << ", " << point.y << ")";
  return text.str();
}

TEST(InputEndpointMouse, EverySelectorReachesTheBrowserHost) {
  WithEndpoint([](EndpointBrowser& browser) {
    for (const MouseCase& c : kMouseCases) {
      SCOPED_TRACE(c.name);
      [browser.Control() setViewSize:CGSizeMake(800, c.viewHeight)];
      if (c.rewrite) {
        [browser.Control() rewriteViewPoint:c.rewritten];
      } else {
        [browser.Control() keepViewPoint];
      }
      Send(browser.Endpoint(), c);
      EXPECT_EQ(
          browser.Calls(),
          (Calls{"handler UpdateMouseLocation(screen=(1, 2), view=" + PointText(c.point) + ")",
                 c.browserCall}));
    }
  });
}

TEST(InputEndpointMouse, WithoutHandlerNothingHappensAndWithoutBrowserOnlyTheHandlerHears) {
  WithEndpoint([](EndpointBrowser& browser) {
    [browser.Control() setHandlerInstalled:false];
    for (const MouseCase& c : kMouseCases) Send(browser.Endpoint(), c);
    EXPECT_EQ(browser.Calls(), Calls{});

    [browser.Control() setHandlerInstalled:true];
    [browser.Control() setBrowserPresent:false];
    for (const MouseCase& c : kMouseCases) {
      SCOPED_TRACE(c.name);
      Send(browser.Endpoint(), c);
      EXPECT_EQ(
          browser.Calls(),
          Calls{"handler UpdateMouseLocation(screen=(1, 2), view=" + PointText(c.point) + ")"});
    }
  });
}

// --- Edit commands, menus, focus --------------------------------------------------------------

struct EditCase {
  SEL selector;
  const char* frameCall;
};

const EditCase kEditCases[] = {
    {@selector(selectAll:), "Frame.SelectAll()"},
    {@selector(copy:), "Frame.Copy()"},
    {@selector(cut:), "Frame.Cut()"},
    {@selector(paste:), "Frame.Paste()"},
    {@selector(delete:), "Frame.Delete()"},
    {@selector(undo:), "Frame.Undo()"},
};

void SendEdit(id<TAVHtmlEngineIpcClientProtocol> endpoint, SEL selector) {
  if (sel_isEqual(selector, @selector(selectAll:))) [endpoint selectAll:nil];
  if (sel_isEqual(selector, @selector(copy:))) [endpoint copy:nil];
  if (sel_isEqual(selector, @selector(cut:))) [endpoint cut:nil];
  if (sel_isEqual(selector, @selector(paste:))) [endpoint paste:nil];
  if (sel_isEqual(selector, @selector(delete:))) [endpoint delete:nil];
  if (sel_isEqual(selector, @selector(undo:))) [endpoint undo:nil];
}

TEST(InputEndpointEdit, CommandsRunOnTheFocusedFrameOnly) {
  WithEndpoint([](EndpointBrowser& browser) {
    for (const EditCase& c : kEditCases) {
      SCOPED_TRACE(sel_getName(c.selector));
      SendEdit(browser.Endpoint(), c.selector);
      const Calls calls = browser.Calls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(WithoutFrameId(calls[0]), c.frameCall);
    }
    [browser.Control() setFocusedFramePresent:false];
    for (const EditCase& c : kEditCases) SendEdit(browser.Endpoint(), c.selector);
    EXPECT_EQ(browser.Calls(), Calls{});
    [browser.Control() setFocusedFramePresent:true];
    [browser.Control() setBrowserPresent:false];
    for (const EditCase& c : kEditCases) SendEdit(browser.Endpoint(), c.selector);
    EXPECT_EQ(browser.Calls(), Calls{});
    [browser.Control() setBrowserPresent:true];
    [browser.Control() setHandlerInstalled:false];
    for (const EditCase& c : kEditCases) SendEdit(browser.Endpoint(), c.selector);
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

TEST(InputEndpointEdit, MenusEnableTheSixEditCommandsAndNothingElse) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      const char* selector;
      bool enabled;
    } cases[] = {
        {"copy:", true},      {"cut:", true},       {"delete:", true}, {"paste:", true},
        {"selectAll:", true}, {"undo:", true},      {"redo:", false},  {"print:", false},
        {"copy", false},      {"terminate", false},
    };
    for (const auto& c : cases) {
      EXPECT_EQ([browser.Endpoint() menuEnabledForSelector:sel_registerName(c.selector)] != 0,
                c.enabled)
          << c.selector;
    }
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

TEST(InputEndpointFocus, FocusChangesReachTheBrowserHost) {
  WithEndpoint([](EndpointBrowser& browser) {
    [browser.Endpoint() becomeFirstResponder];
    [browser.Endpoint() resignFirstResponder];
    EXPECT_EQ(browser.Calls(),
              (Calls{"SendFocusEvent(setFocus=true)", "SendFocusEvent(setFocus=false)"}));
    [browser.Control() setBrowserPresent:false];
    [browser.Endpoint() becomeFirstResponder];
    [browser.Control() setHandlerInstalled:false];
    [browser.Endpoint() resignFirstResponder];
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

// --- Resize, lifecycle ---------------------------------------------------------------------------

TEST(InputEndpointResize, SizesTruncateAndSizesWithoutMeaningBecomeZero) {
  WithEndpoint([](EndpointBrowser& browser) {
    const struct {
      CGSize size;
      const char* call;
    } cases[] = {
        {CGSizeMake(800.9, 600.2), "handler ResizeBrowser(800, 600)"},
        {CGSizeMake(0, 1), "handler ResizeBrowser(0, 1)"},
        {CGSizeMake(-5, -0.5), "handler ResizeBrowser(0, 0)"},
        {CGSizeMake(INFINITY, NAN), "handler ResizeBrowser(18446744073709551615, 0)"},
        {CGSizeMake(1e300, 4096), "handler ResizeBrowser(18446744073709551615, 4096)"},
    };
    for (const auto& c : cases) {
      [browser.Endpoint() resizeBrowser:c.size];
      EXPECT_EQ(browser.Calls(), Calls{c.call});
    }
    [browser.Control() setBrowserPresent:false];
    [browser.Endpoint() resizeBrowser:CGSizeMake(10, 10)];
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

TEST(InputEndpointLifecycle, TerminateTellsTheHandlerOnceAndLeavesTheEndpointInert) {
  WithEndpoint([](EndpointBrowser& browser) {
    [browser.Endpoint() terminate];
    [browser.Endpoint() terminate];
    [browser.Endpoint() becomeFirstResponder];
    [browser.Endpoint() resizeBrowser:CGSizeMake(1, 1)];
    [browser.Endpoint() backingScaleFactorChanged:2];
    EXPECT_EQ(browser.Calls(), Calls{"handler Terminate()"});
    // A handler installed again makes it live again.
    [browser.Control() setHandlerInstalled:true];
    [browser.Endpoint() becomeFirstResponder];
    EXPECT_EQ(browser.Calls(), Calls{"SendFocusEvent(setFocus=true)"});
  });
}

// --- Scale factor and script results ------------------------------------------------------------

TEST(InputEndpointScale, TheHandlerTheHostAndTheRenderProcessHear) {
  WithEndpoint([](EndpointBrowser& browser) {
    EXPECT_EQ(browser.Eval("window.scaled = 0; __zemra_tav__.setScaleFactorChangedHandler("
                           "function () { window.scaled++; }); 'set'"),
              "set");
    [browser.Endpoint() backingScaleFactorChanged:2];
    EXPECT_EQ(browser.Calls(),
              (Calls{"handler SetBackingScaleFactor(2)", "NotifyScreenInfoChanged()",
                     "SendProcessMessage(PID_RENDERER, ScaleFactorChanged())"}));
    EXPECT_EQ(browser.Eval("window.scaled"), "1");

    [browser.Control() setBrowserPresent:false];
    [browser.Endpoint() backingScaleFactorChanged:1.5f];
    EXPECT_EQ(browser.Calls(), Calls{"handler SetBackingScaleFactor(1.5)"});
    EXPECT_EQ(browser.Eval("window.scaled"), "1");

    [browser.Control() setHandlerInstalled:false];
    [browser.Endpoint() backingScaleFactorChanged:3];
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

TEST(InputEndpointScript, ResultsTravelAsCallJavaScript) {
  WithEndpoint([](EndpointBrowser& browser) {
    [browser.Endpoint() callJavaScript:@"id-1" params:@"text \"quoted\""];
    [browser.Endpoint() callJavaScript:@"id-2" params:nil];
    [browser.Endpoint() callJavaScript:nil params:@"lost"];
    EXPECT_EQ(browser.Calls(),
              (Calls{"SendProcessMessage(PID_RENDERER, CallJavaScript(\"id-1\", \"text "
                     "\\\"quoted\\\"\"))",
                     "SendProcessMessage(PID_RENDERER, CallJavaScript(\"id-2\", \"\"))"}));
    [browser.Control() setBrowserPresent:false];
    [browser.Endpoint() callJavaScript:@"id-3" params:@"x"];
    [browser.Control() setBrowserPresent:true];
    [browser.Control() setHandlerInstalled:false];
    [browser.Endpoint() callJavaScript:@"id-4" params:@"x"];
    EXPECT_EQ(browser.Calls(), Calls{});
  });
}

// The whole road of a script call: the page asks the host, the host answers through the
// endpoint, and the page's callback gets the answer in the render process.
TEST(InputEndpointScript, TheHostsAnswerReachesThePageCallback) {
  tav::testing::RunWithPrivateHome([](const std::string&) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    tav::testing::TestHost host;
    EndpointBrowser browser(host.Name());
    EXPECT_EQ(browser.Eval("window.got = null; __zemra_tav__.evalScript('6*7', "
                           "function (result) { window.got = result; }); 'asked'"),
              "asked");
    const std::optional<tav::testing::Record> asked =
        host.WaitForMessage("evalScript:internalID:", std::chrono::seconds(10));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Text(0), "6*7");
    const std::string callbackId = asked->Text(1);
    [browser.Endpoint() callJavaScript:[NSString stringWithUTF8String:callbackId.c_str()]
                                params:@"42 \xE2\x9C\x93"];
    EXPECT_EQ(browser.Eval("window.got"), "42 \xE2\x9C\x93");
    // Run once: a second answer finds no callback.
    [browser.Endpoint() callJavaScript:[NSString stringWithUTF8String:callbackId.c_str()]
                                params:@"again"];
    EXPECT_EQ(browser.Eval("window.got"), "42 \xE2\x9C\x93");
    [pool release];
  });
}

// --- Drag and drop and the pasteboard ----------------------------------------------------------

TEST(InputEndpointDrag, TheDelegateGetsConvertedPointsAndKeyModifiers) {
  WithEndpoint([](EndpointBrowser& browser) {
    id<TAVHtmlEngineIpcClientProtocol> endpoint = browser.Endpoint();
    [browser.Control() setViewSize:CGSizeMake(200, 100)];
    [browser.Control() setDragAnswer:7];
    EXPECT_EQ([endpoint draggingEntered:CGPointMake(5, 30)
                              operation:3
                             pasteboard:(NSPasteboard*)@"pasteboard"
                          modifierFlags:kShift | kCommand | 0xff],
              7u);
    EXPECT_EQ([endpoint draggingUpdated:CGPointMake(5.5, 99) operation:1 modifierFlags:kOption],
              7u);
    EXPECT_EQ([endpoint performDragOperation:CGPointMake(0, 0) modifierFlags:0], 1);
    EXPECT_EQ([endpoint prepareForDragOperation:@"info"], 1);
    [endpoint draggedImage:(NSImage*)@"image" endedAt:CGPointMake(1, 2) operation:4];
    [endpoint draggingExited];
    [endpoint pasteboard:(NSPasteboard*)@"board" provideDataForType:@"type"];
    EXPECT_EQ([endpoint draggingSession:(NSDraggingSession*)@"session"
                  sourceOperationMaskForDraggingContext:1],
              7u);
    NSArray* names = [endpoint namesOfPromisedFilesDroppedAtDestination:(NSURL*)@"folder"];
    ASSERT_NE(names, nil);
    EXPECT_EQ([names count], 1u);
    EXPECT_EQ(browser.Calls(),
              (Calls{
                  "delegate draggingEntered:operation:pasteboard:modifierFlags:((5, 70), 3, "
                  "\"pasteboard\", 130)",
                  "delegate draggingUpdated:operation:modifierFlags:((5.5, 1), 1, 8)",
                  "delegate performDragOperation:modifierFlags:((0, 100), 0)",
                  "delegate prepareForDragOperation:(\"info\")",
                  "delegate draggedImage:endedAt:operation:(\"image\", (1, 98), 4)",
                  "delegate draggingExited()",
                  "delegate pasteboard:provideDataForType:(\"board\", \"type\")",
                  "delegate draggingSession:sourceOperationMaskForDraggingContext:(\"session\", 1)",
                  "delegate namesOfPromisedFilesDroppedAtDestination:(\"folder\")",
              }));
  });
}

// Sends all nine; answers what the answering ones answered, in order.
std::vector<long long> SendAllDragCalls(id<TAVHtmlEngineIpcClientProtocol> endpoint) {
  std::vector<long long> answers;
  answers.push_back([endpoint draggingEntered:CGPointZero
                                    operation:1
                                   pasteboard:nil
                                modifierFlags:0]);
  answers.push_back([endpoint draggingUpdated:CGPointZero operation:1 modifierFlags:0]);
  answers.push_back([endpoint performDragOperation:CGPointZero modifierFlags:0]);
  answers.push_back([endpoint prepareForDragOperation:nil]);
  [endpoint draggedImage:nil endedAt:CGPointZero operation:1];
  [endpoint draggingExited];
  [endpoint pasteboard:nil provideDataForType:nil];
  answers.push_back([endpoint draggingSession:nil sourceOperationMaskForDraggingContext:0]);
  answers.push_back([endpoint namesOfPromisedFilesDroppedAtDestination:nil] != nil);
  return answers;
}

TEST(InputEndpointDrag, NeutralAnswersWithoutDelegateHandlerOrBrowser) {
  WithEndpoint([](EndpointBrowser& browser) {
    [browser.Control() setDragAnswer:5];
    [browser.Control() setDragDelegatePresent:false];
    EXPECT_EQ(SendAllDragCalls(browser.Endpoint()), (std::vector<long long>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(browser.Calls(), Calls{});

    [browser.Control() setDragDelegatePresent:true];
    [browser.Control() setHandlerInstalled:false];
    EXPECT_EQ(SendAllDragCalls(browser.Endpoint()), (std::vector<long long>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(browser.Calls(), Calls{});

    // Without a browser only the source-side calls still reach the delegate.
    [browser.Control() setHandlerInstalled:true];
    [browser.Control() setBrowserPresent:false];
    EXPECT_EQ(SendAllDragCalls(browser.Endpoint()), (std::vector<long long>{0, 0, 0, 0, 5, 1}));
    EXPECT_EQ(browser.Calls(),
              (Calls{"delegate draggingSession:sourceOperationMaskForDraggingContext:(nil, 0)",
                     "delegate namesOfPromisedFilesDroppedAtDestination:(nil)"}));
  });
}

}  // namespace
