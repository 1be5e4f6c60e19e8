// Delivery of the browser process's messages to stored callbacks, in a render process inside the
// test process: which record each message reaches, how the text arrives, and what is ignored.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/src/utils/callback_util.h"
#include "common/src/utils/util.h"
#include "fixtures/NoHostRendererTest.h"
#include "mac/src/IPCManager.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using qorl::tavhtmlengine::CallbackUtility;
using tav::testing::NoHostRendererTest;

// The page keeps its own log: functions made by Store push a note to the main frame's "calls"
// array, Deliver plays the browser process, and Calls reads the log and empties it.
class CallbackDeliveryTest : public NoHostRendererTest {
 protected:
  void SetUp() override {
    StartRenderer();
    // Has to exist before a stored function runs, since those functions look it up as a global of
    // the main frame.
    Eval(main_, "var calls = [];");
  }

  void TearDown() override {
    NoHostRendererTest::TearDown();
    // These three ids are remembered outside the fixture, so a later test would otherwise start
    // with names of records from this one. link_ is still used here, after the base class has torn
    // down.
    g_invalidCertificateCallbackId.clear();
    CallbackUtility::SetContextMenuCallbackId("");
    link_->GetServerProxy()->SetScaleFactorChangedHandlerId("");
  }

  CefRefPtr<CefV8Value> Value(CefRefPtr<CefFrame> frame, const std::string& expression) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    // The parentheses make the text an expression. Without them, "{name: 'owner'}" would be read
    // as a block with a label, and a function without a name would be a syntax error.
    EXPECT_TRUE(frame->GetV8Context()->Eval("(" + expression + ")", "", 1, value, exception))
        << expression;
    return value;
  }

  // Stores a record whose function notes each call: its tag, what this was and the argument.
  std::string Store(const std::string& type, int flag, const std::string& tag,
                    CefRefPtr<CefV8Value> thisObject = nullptr) {
    // A note looks like tag@owner:type:json, with the @ part left out when this has no name. The
    // tag is pasted into a quoted script string, so it must not contain quotes or backslashes.
    CefRefPtr<CefV8Value> function = Value(
        main_, "function (argument) { calls.push('" + tag +
                   "' + (this && this.name ? '@' + this.name : '') + ':' + typeof argument + ':' +"
                   " JSON.stringify(argument)); }");
    return CallbackStore::Add(
        CallbackFnInfo(type, function, thisObject, main_->GetV8Context(), flag));
  }

  // Returns whether the application took the message as its own, which says nothing about whether
  // a callback ran.
  bool Deliver(const std::string& name, const std::vector<std::string>& texts = {},
               CefProcessId source = PID_BROWSER) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
    // The order of texts is the order of the message's arguments; for CallJavaScript that is the
    // callback id, then the text.
    for (size_t i = 0; i < texts.size(); ++i) message->GetArgumentList()->SetString(i, texts[i]);
    return renderer_->DeliverProcessMessage(message, source);
  }

  // The calls noted since the last look.
  std::string Calls() {
    std::string calls = Eval(main_, "calls.join(' | ')");
    // The stored functions find "calls" by name, so they push to this new array from now on.
    Eval(main_, "calls = [];");
    return calls;
  }
};

TEST_F(CallbackDeliveryTest, AResultReachesItsRunOnceCallbackOnceAsAString) {
  const std::string id = Store("com.zemra.qorl.callback", CallbackFnInfo::kOnceText, "eval");
  EXPECT_TRUE(Deliver("CallJavaScript", {id, "{\"a\": 1}"}));
  // The text is valid JSON but arrives unparsed. JSON.stringify then quotes the string and escapes
  // its inner quotes, hence the backslashes.
  EXPECT_EQ(Calls(), "eval:string:\"{\\\"a\\\": 1}\"");
  CallbackFnInfo info;
  // The first answer has used up the record.
  EXPECT_FALSE(CallbackStore::QueryCallbackInfo(id, info));
  // A second answer finds nothing, and is still handled.
  EXPECT_TRUE(Deliver("CallJavaScript", {id, "again"}));
  // An id that was never stored is handled the same way as one already used up.
  EXPECT_TRUE(Deliver("CallJavaScript", {"no-such-id", "x"}));
  EXPECT_EQ(Calls(), "");
}

TEST_F(CallbackDeliveryTest, AKeptCallbackGetsEveryEventParsedAndOnItsThisObject) {
  const std::string listener =
      Store("ev", CallbackFnInfo::kKeptObject, "listener", Value(main_, "{name: 'owner'}"));
  const std::string text = Store("menu", CallbackFnInfo::kKeptText, "text");
  EXPECT_TRUE(Deliver("CallJavaScript", {listener, "{\"type\":\"ev\",\"n\":1}"}));
  // Text that cannot be parsed still reaches the listener, as an empty object.
  EXPECT_TRUE(Deliver("CallJavaScript", {listener, "not json"}));
  EXPECT_TRUE(Deliver("CallJavaScript", {text, "plain"}));
  EXPECT_TRUE(Deliver("CallJavaScript", {text, "plain"}));
  // The listener gets objects with its owner as this, and the kKeptText record gets the bare
  // string both times.
  EXPECT_EQ(Calls(),
            "listener@owner:object:{\"type\":\"ev\",\"n\":1} | listener@owner:object:{} | "
            "text:string:\"plain\" | text:string:\"plain\"");
  CallbackFnInfo info;
  EXPECT_TRUE(CallbackStore::QueryCallbackInfo(listener, info));
  EXPECT_TRUE(CallbackStore::QueryCallbackInfo(text, info));
  // The parsing script's result does not stay behind in the page.
  EXPECT_EQ(Eval(main_, "String(_tav_result)"), "null");
}

TEST_F(CallbackDeliveryTest, NotificationsReachTheRecordsTheirIdsName) {
  const std::string scale = Store("com.zemra.qorl.scalefactorchanged", 0, "scale");
  const std::string menu = Store("com.zemra.qorl.callback", CallbackFnInfo::kKeptText, "menu");
  const std::string certificate = Store("InvalidCertificateCallback", 0, "certificate");

  // Nobody named yet: handled, nothing called.
  for (const char* name :
       {"ScaleFactorChanged", "ContextMenuCallback", "CallInvalidCertificateCallback"}) {
    // The records are already stored here, so the silence comes from the ids not being set yet.
    EXPECT_TRUE(Deliver(name, {"item-1"})) << name;
  }
  EXPECT_EQ(Calls(), "");

  // Each notification finds its record through an id kept in a different place: the server proxy,
  // CallbackUtility and a global.
  link_->GetServerProxy()->SetScaleFactorChangedHandlerId(scale);
  CallbackUtility::SetContextMenuCallbackId(menu);
  g_invalidCertificateCallbackId = certificate;
  EXPECT_TRUE(Deliver("ScaleFactorChanged"));
  EXPECT_TRUE(Deliver("ContextMenuCallback", {"item-7"}));
  EXPECT_TRUE(Deliver("CallInvalidCertificateCallback"));
  EXPECT_TRUE(Deliver("ContextMenuCallback", {"item-8"}));
  // Scale and certificate messages bring no text, yet their flag 0 callbacks get an empty object.
  // The menu callback gets the chosen item as plain text.
  EXPECT_EQ(Calls(),
            "scale:object:{} | menu:string:\"item-7\" | certificate:object:{} | "
            "menu:string:\"item-8\"");
  // None of them is used up.
  CallbackFnInfo info;
  for (const std::string& id : {scale, menu, certificate}) {
    EXPECT_TRUE(CallbackStore::QueryCallbackInfo(id, info));
  }
}

TEST_F(CallbackDeliveryTest, OnlyTheBrowserProcessAndKnownNamesAreListenedTo) {
  const std::string id = Store("com.zemra.qorl.callback", CallbackFnInfo::kOnceText, "eval");
  // Set so that a certificate message that is wrongly accepted would leave a call to see.
  g_invalidCertificateCallbackId = Store("InvalidCertificateCallback", 0, "certificate");
  for (const char* name : {"CallJavaScript", "ScaleFactorChanged", "ContextMenuCallback",
                           "CallInvalidCertificateCallback"}) {
    // The same names that are handled when the browser process sends them.
    EXPECT_FALSE(Deliver(name, {id, "x"}, PID_RENDERER)) << name;
  }
  // Names must match exactly: these are a different case, a message the render process itself
  // sends, an empty name and a trailing space.
  for (const char* name : {"callJavaScript", "ContextReleased", "", "CallJavaScript "}) {
    EXPECT_FALSE(Deliver(name, {id, "x"})) << name;
  }
  EXPECT_EQ(Calls(), "");
  // The record waited for the real answer.
  EXPECT_TRUE(Deliver("CallJavaScript", {id, "x"}));
  EXPECT_EQ(Calls(), "eval:string:\"x\"");
}

TEST_F(CallbackDeliveryTest, ACallbackThatThrowsOrCallsTheBridgeAgainIsNoTrouble) {
  CefRefPtr<CefV8Value> thrower = Value(main_, "function () { throw new Error('boom'); }");
  const std::string throwing = CallbackStore::Add(
      CallbackFnInfo("ev", thrower, nullptr, main_->GetV8Context(), CallbackFnInfo::kKeptObject));
  // The exception must not reach the caller, and the second delivery shows that the record can
  // still be used after a throw.
  EXPECT_TRUE(Deliver("CallJavaScript", {throwing, "{}"}));
  EXPECT_TRUE(Deliver("CallJavaScript", {throwing, "{}"}));

  // From inside its own delivery a callback stores and drops records: the store is not locked.
  CefRefPtr<CefV8Value> reentrant = Value(main_,
                                          "function (text) {"
                                          "  __zemra_tav__.evalScript('next', function () {});"
                                          "  calls.push('reentered:' + text);"
                                          "}");
  const std::string id =
      CallbackStore::Add(CallbackFnInfo("com.zemra.qorl.callback", reentrant, nullptr,
                                        main_->GetV8Context(), CallbackFnInfo::kOnceText));
  EXPECT_TRUE(Deliver("CallJavaScript", {id, "first"}));
  EXPECT_EQ(Calls(), "reentered:first");
  std::map<std::string, std::string> pending;
  // The map is keyed by callback type. The run-once record that was just delivered has the same
  // type but is used up, so an entry here can only come from the evalScript call inside the
  // callback.
  CallbackStore::GetCallbackIdAndTypeByContext(main_->GetV8Context(), pending);
  EXPECT_EQ(pending.count("com.zemra.qorl.callback"), 1u) << "the new record was not stored";
}

TEST_F(CallbackDeliveryTest, ARecordWhoseContextIsGoneIsNotCalled) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main_);
  // Logs to the console because "calls" exists only in the main frame's context.
  CefRefPtr<CefV8Value> function = Value(child, "function () { console.log('called'); }");
  const std::string id = CallbackStore::Add(
      CallbackFnInfo("ev", function, nullptr, child->GetV8Context(), CallbackFnInfo::kKeptObject));
  CallbackFnInfo kept;
  ASSERT_TRUE(CallbackStore::QueryCallbackInfo(id, kept));
  // Shows that the copy works while the context is alive; without this, the silence after the
  // release would prove nothing. Taking the message also empties the console log for the last
  // check.
  CallbackUtility::DoInvokeScript(kept, "{}");
  ASSERT_EQ(renderer_->TakeConsoleMessages().size(), 1u);

  ASSERT_TRUE(renderer_->ReleaseContext(child));
  // The release dropped the record, so this id is now unknown, and the message still counts as
  // handled.
  EXPECT_TRUE(Deliver("CallJavaScript", {id, "{}"}));
  // Even a copy taken before the release cannot reach it any more.
  CallbackUtility::DoInvokeScript(kept, "{}");
  EXPECT_TRUE(renderer_->TakeConsoleMessages().empty());
}

}  // namespace
