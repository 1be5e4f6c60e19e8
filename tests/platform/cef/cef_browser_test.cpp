// The owning process's browser of the CEF layer without a render process: what its host and
// frames record, and the calls CEF refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_process_message.h"
#include "include/cef_v8.h"
#include "tav_cef/DrivenBrowser.h"
#include "tav_cef/Misuse.h"

namespace {

using tav::cef::DrivenBrowser;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Calls = std::vector<std::string>;

using Rendering = DrivenBrowser::Rendering;

CefRefPtr<DrivenBrowser> FramedBrowser(Rendering rendering = Rendering::kWindowless) {
  CefRefPtr<DrivenBrowser> browser = new DrivenBrowser(nullptr, nullptr, rendering);
  browser->CreateFrame("main");
  browser->CreateFrame("child", 1);
  return browser;
}

TEST(DrivenBrowser, RecordsTheHostsInputCallsInOrderWithEveryArgument) {
  CefRefPtr<DrivenBrowser> browser = FramedBrowser();
  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  ASSERT_TRUE(host);
  CefMouseEvent mouse;
  mouse.x = -3;
  mouse.y = 7;
  mouse.modifiers = EVENTFLAG_SHIFT_DOWN | EVENTFLAG_LEFT_MOUSE_BUTTON;
  CefKeyEvent key;
  key.type = KEYEVENT_CHAR;
  key.modifiers = EVENTFLAG_IS_KEY_PAD;
  key.native_key_code = 87;
  key.character = u'5';
  key.unmodified_character = 0xe9;
  CefCompositionUnderline underline;
  underline.range = {0, 3};
  underline.color = 0xff000000;
  underline.thick = 1;
  host->SendMouseClickEvent(mouse, MBT_RIGHT, true, 2);
  host->SendMouseMoveEvent(mouse, true);
  host->SendMouseWheelEvent(mouse, 0, -1);
  host->SendKeyEvent(key);
  host->SendFocusEvent(false);
  host->NotifyScreenInfoChanged();
  host->ImeSetComposition("a\"b", {underline}, CefRange(-1, -1), CefRange(1, 2));
  host->ImeCommitText("\xC3\xA9", CefRange(2, 4), 0);
  host->ImeFinishComposingText(true);
  host->ImeCancelComposition();
  EXPECT_EQ(browser->TakeCalls(),
            (Calls{
                "SendMouseClickEvent({x=-3, y=7, modifiers=0x12}, MBT_RIGHT, mouseUp=true, "
                "clickCount=2)",
                "SendMouseMoveEvent({x=-3, y=7, modifiers=0x12}, mouseLeave=true)",
                "SendMouseWheelEvent({x=-3, y=7, modifiers=0x12}, deltaX=0, deltaY=-1)",
                "SendKeyEvent({type=KEYEVENT_CHAR, modifiers=0x200, windows_key_code=0, "
                "native_key_code=87, is_system_key=0, character=U+0035, "
                "unmodified_character=U+00E9, focus_on_editable_field=0})",
                "SendFocusEvent(setFocus=false)",
                "NotifyScreenInfoChanged()",
                "ImeSetComposition(\"a\\\"b\", [{range=(0,3), color=0xff000000, "
                "background_color=0x00000000, thick=1}], replacement_range=(-1,-1), "
                "selection_range=(1,2))",
                "ImeCommitText(\"\xC3\xA9\", replacement_range=(2,4), relative_cursor_pos=0)",
                "ImeFinishComposingText(keep_selection=true)",
                "ImeCancelComposition()",
            }));
  EXPECT_EQ(browser->TakeCalls(), Calls{});
}

TEST(DrivenBrowser, EditCommandsGoToTheFocusedFrameWhichIsTheMainFrame) {
  CefRefPtr<DrivenBrowser> browser = FramedBrowser();
  CefRefPtr<CefFrame> focused = browser->GetFocusedFrame();
  ASSERT_TRUE(focused);
  EXPECT_TRUE(focused->IsMain());
  EXPECT_TRUE(focused->IsFocused());
  focused->Undo();
  focused->Redo();
  focused->Cut();
  focused->Copy();
  focused->Paste();
  focused->Delete();
  focused->SelectAll();
  browser->GetFrame("child")->Copy();
  EXPECT_EQ(browser->TakeCalls(), (Calls{"Frame(1).Undo()", "Frame(1).Redo()", "Frame(1).Cut()",
                                         "Frame(1).Copy()", "Frame(1).Paste()", "Frame(1).Delete()",
                                         "Frame(1).SelectAll()", "Frame(2).Copy()"}));
  EXPECT_FALSE(CefRefPtr<DrivenBrowser>(new DrivenBrowser(nullptr, nullptr))->GetFocusedFrame());
}

TEST(DrivenBrowser, AFrameOutlivingItsBrowserIsInvalidAndRecordsNothing) {
  CefRefPtr<CefFrame> frame;
  {
    CefRefPtr<DrivenBrowser> browser = FramedBrowser();
    frame = browser->GetMainFrame();
    EXPECT_TRUE(frame->IsValid());
  }
  EXPECT_FALSE(frame->IsValid());
  EXPECT_FALSE(frame->GetBrowser());
  frame->Copy();  // goes nowhere, and nothing breaks
}

TEST(DrivenBrowser, AMessageWithoutARenderProcessIsRecordedButNotSent) {
  CefRefPtr<DrivenBrowser> browser = FramedBrowser();
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("CallJavaScript");
  message->GetArgumentList()->SetString(0, "id");
  message->GetArgumentList()->SetInt(1, 7);
  EXPECT_FALSE(browser->SendProcessMessage(PID_RENDERER, message));
  EXPECT_EQ(browser->TakeCalls(),
            Calls{"SendProcessMessage(PID_RENDERER, CallJavaScript(\"id\", 7))"});
  // CEF copies what it sends: the message stays the caller's and writable.
  EXPECT_TRUE(message->IsValid());
  EXPECT_FALSE(message->IsReadOnly());
}

TEST(DrivenBrowser, CallsThatCefRefusesAreMisuses) {
  CefRefPtr<DrivenBrowser> browser = FramedBrowser();
  tav::cef::MisuseRecorder recorder;
  EXPECT_FALSE(browser->SendProcessMessage(PID_RENDERER, nullptr));
  EXPECT_FALSE(browser->SendProcessMessage(PID_BROWSER, CefProcessMessage::Create("x")));
  EXPECT_FALSE(browser->SendProcessMessage(PID_RENDERER, CefProcessMessage::Create("")));
  EXPECT_FALSE(browser->GetMainFrame()->GetV8Context());
  EXPECT_THAT(
      recorder.Take(),
      ElementsAre(HasSubstr("CefBrowser::SendProcessMessage: the message is null"),
                  HasSubstr("sends to PID_RENDERER only"), HasSubstr("the message has no name"),
                  HasSubstr("CefFrame::GetV8Context: the browser process has no script")));
}

// CEF takes the input-method calls and NotifyScreenInfoChanged only from a windowless browser;
// a browser with a window (CEF's default) refuses them, while its other input calls go on.
TEST(DrivenBrowser, ABrowserWithAWindowRefusesTheWindowlessCalls) {
  const struct {
    const char* name;
    void (*call)(CefBrowserHost& host);
  } cases[] = {
      {"CefBrowserHost::NotifyScreenInfoChanged",
       [](CefBrowserHost& host) { host.NotifyScreenInfoChanged(); }},
      {"CefBrowserHost::ImeSetComposition",
       [](CefBrowserHost& host) {
         host.ImeSetComposition("a", {}, CefRange(-1, -1), CefRange(0, 1));
       }},
      {"CefBrowserHost::ImeCommitText",
       [](CefBrowserHost& host) { host.ImeCommitText("a", CefRange(-1, -1), 0); }},
      {"CefBrowserHost::ImeFinishComposingText",
       [](CefBrowserHost& host) { host.ImeFinishComposingText(false); }},
      {"CefBrowserHost::ImeCancelComposition",
       [](CefBrowserHost& host) { host.ImeCancelComposition(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<DrivenBrowser> windowed = FramedBrowser(Rendering::kWindowed);
    tav::cef::MisuseRecorder recorder;
    c.call(*windowed->GetHost());
    windowed->GetHost()->SendFocusEvent(true);
    EXPECT_THAT(recorder.Take(),
                ElementsAre(std::string(c.name) +
                            ": window rendering is not disabled: the browser has a window"));
    EXPECT_EQ(windowed->TakeCalls(), Calls{"SendFocusEvent(setFocus=true)"});
  }
}

}  // namespace
