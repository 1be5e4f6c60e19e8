// The conventions the bridge's commands share, through a probe command in a render process
// inside the test process: argument checks and texts, the optional this-object, callback records
// in the caller's context, presets without a host, messages to the browser process, return slots.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/src/ScriptableMethod.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::IServerProxy;
using qorl::tavhtmlengine::ScriptableMethod;
using tav::cef::InProcessRenderer;
using tav::cef::test::FunctionHandler;
using tav::cef::test::TestApp;

// A command whose Execute is the test's: it sees what every command sees.
class Probe : public ScriptableMethod {
 public:
  using ScriptableMethod::ScriptableMethod;
  // The body must be set before a script calls probe(): an empty std::function throws when it is
  // called. The answer is true whatever the body does, so a test reports through the return slot
  // or a captured variable.
  bool Execute() override {
    body(*this);
    return true;
  }

  // Static because the handler makes a new Probe for each call and a test has no other way to
  // reach it. It keeps its value after a test, so each test sets its own before its first Eval.
  static std::function<void(Probe&)> body;

  using ScriptableMethod::AnswerHostText;
  using ScriptableMethod::Arg;
  using ScriptableMethod::ArgCount;
  using ScriptableMethod::CallbackRecord;
  using ScriptableMethod::IsFunctionArg;
  using ScriptableMethod::IsNullArg;
  using ScriptableMethod::IsObjectArg;
  using ScriptableMethod::IsStringArg;
  using ScriptableMethod::IsUIntArg;
  using ScriptableMethod::OptionalObjectArg;
  using ScriptableMethod::ReturnBool;
  using ScriptableMethod::ReturnDouble;
  using ScriptableMethod::ReturnString;
  using ScriptableMethod::SendToBrowser;
  using ScriptableMethod::TextArg;
};
std::function<void(Probe&)> Probe::body;

class ScriptableMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handler_ = new FunctionHandler([](const CefString&, CefRefPtr<CefV8Value> object,
                                      const CefV8ValueList& arguments,
                                      CefRefPtr<CefV8Value>& retval, CefString&) {
      // The probe lives on the stack for this one call and has no server proxy. What a test wants
      // to keep must be copied out by the body.
      Probe probe(nullptr, object, arguments, retval);
      return probe.Execute();
    });
    app_->on_context_created = [this](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      CefRefPtr<CefV8Context> context) {
      // This runs for each new context, so a child frame has a probe function of its own, made in
      // its own context.
      context->GetGlobal()->SetValue("probe", CefV8Value::CreateFunction("probe", handler_),
                                     V8_PROPERTY_ATTRIBUTE_NONE);
    };
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    frame_ = renderer_->CreateFrame("main");
  }

  // Without a frame the code runs in "main"; a script that throws fails the test but does not end
  // it.
  std::string Eval(const std::string& code, CefRefPtr<CefFrame> frame = nullptr) {
    tav::cef::ScriptResult result = renderer_->Eval(frame ? frame : frame_, code);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  // The renderer is declared after the handler and the app, so it is destroyed before the fixture
  // lets go of them.
  CefRefPtr<TestApp> app_ = new TestApp();
  CefRefPtr<CefV8Handler> handler_;
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> frame_;
};

TEST_F(ScriptableMethodTest, ChecksArgumentsByIndexAndReadsTheirTexts) {
  // For each index up to one past the last: the kinds it passes, then its text.
  Probe::body = [](Probe& probe) {
    std::string seen;
    // The bound is inclusive on purpose: the last round asks for an index that has no argument,
    // which must pass no check and read as an empty text. That is why probe() gives "=;" and not
    // "".
    for (size_t i = 0; i <= probe.ArgCount(); ++i) {
      seen += std::string(probe.IsStringArg(i) ? "s" : "") + (probe.IsFunctionArg(i) ? "f" : "") +
              (probe.IsObjectArg(i) ? "o" : "") + (probe.IsNullArg(i) ? "n" : "") +
              (probe.IsUIntArg(i) ? "u" : "") + (probe.OptionalObjectArg(i) ? "t" : "") + "=" +
              probe.TextArg(i) + ";";
    }
    probe.ReturnString(seen);
  };
  EXPECT_EQ(Eval("probe()"), "=;");
  // Nine arguments give ten entries. The function also passes as an object ("fot"), an array
  // counts as an object, while -1, 1.5 and undefined pass no check. The text of 7 is empty:
  // numbers are not turned into text.
  EXPECT_EQ(Eval("probe('gr\\u00fc\\u00df', function () {}, {}, null, 7, -1, 1.5, [], undefined)"),
            "s=gr\xC3\xBC\xC3\x9F;fot=;ot=;n=;u=;=;=;ot=;=;=;");
  // A boxed string is an object and not a string, so its text is empty; 4294967295 is the largest
  // unsigned 32-bit value and still passes; an empty string keeps its "s".
  EXPECT_EQ(Eval("probe(new String('boxed'), 4294967295, '')"), "ot=;u=;s=;=;");
}

TEST_F(ScriptableMethodTest, CallbackRecordsBelongToTheCallersContext) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  // Declared outside the body, so the record is still there to look at after the call has ended.
  CallbackFnInfo record;
  Probe::body = [&record](Probe& probe) {
    record = probe.CallbackRecord("type", 0, probe.OptionalObjectArg(1), CallbackFnInfo::kOnceText);
  };
  Eval("var owner = {}; probe(function () {}, owner)", child);
  EXPECT_EQ(record.GetCallbackType(), "type");
  EXPECT_TRUE(record.GetCallbackFn()->IsFunction());
  EXPECT_TRUE(record.GetObject()->IsObject());
  // The renderer has two contexts here. The record must hold the child's, where the call came
  // from, and not that of the main frame.
  EXPECT_TRUE(record.GetCallbackContext()->IsSame(child->GetV8Context()));
  EXPECT_FALSE(record.GetCallbackContext()->IsSame(frame_->GetV8Context()));
  // The kOnceText given to CallbackRecord reads back as the number 3, and for this flag
  // ExecuteOnce answers true.
  EXPECT_EQ(record.GetCallbackFlag(), 3);
  EXPECT_TRUE(record.ExecuteOnce());
}

TEST_F(ScriptableMethodTest, WithoutAHostLinkThePresetIsTheAnswer) {
  Probe::body = [](Probe& probe) {
    // The probe has no server proxy, so the getter named here cannot be asked and the second
    // argument comes back unchanged.
    probe.AnswerHostText(&IServerProxy::GetHostEnvironment, probe.TextArg(0));
  };
  EXPECT_EQ(Eval("probe('invalidParam')"), "invalidParam");
  // JSON.stringify tells an empty string, which becomes two quotes, from undefined: without an
  // argument the preset is empty but still a string.
  EXPECT_EQ(Eval("JSON.stringify(probe())"), "\"\"");
}

TEST_F(ScriptableMethodTest, FillsTheReturnSlotOrLeavesUndefined) {
  Probe::body = [](Probe& probe) {
    // Called without an argument, kind is empty, no branch is taken and the slot stays unfilled.
    const std::string kind = probe.TextArg(0);
    if (kind == "bool") probe.ReturnBool(true);
    if (kind == "double") probe.ReturnDouble(-1.0);
    if (kind == "text") probe.ReturnString("");
  };
  // join() would show both an empty string and undefined as nothing, so typeof is used for the
  // last two.
  EXPECT_EQ(Eval("[probe('bool'), probe('double'), typeof probe('text'), typeof probe()].join()"),
            "true,-1,string,undefined");
}

TEST_F(ScriptableMethodTest, TellsTheBrowserProcessThroughTheCallersBrowser) {
  Probe::body = [](Probe& probe) {
    if (probe.ArgCount() == 0) {
      probe.ReturnBool(probe.SendToBrowser("Empty"));
      return;
    }
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("WithNull");
    message->GetArgumentList()->SetNull(0);
    // The second message goes out only if the first send answered true, so a true result stands
    // for both.
    probe.ReturnBool(probe.SendToBrowser("Texts", {probe.TextArg(0), "b"}) &&
                     probe.SendToBrowser(message));
  };
  EXPECT_EQ(Eval("probe('a')"), "true");
  EXPECT_EQ(Eval("probe()"), "true");
  std::vector<CefRefPtr<CefProcessMessage>> sent = renderer_->TakeSentMessages();
  // Two messages come from probe('a') and one from probe(), in the order they were sent. The check
  // is an ASSERT because the lines below index into the list.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]->GetName().ToString(), "Texts");
  ASSERT_EQ(sent[0]->GetArgumentList()->GetSize(), 2u);
  EXPECT_EQ(sent[0]->GetArgumentList()->GetString(0).ToString(), "a");
  EXPECT_EQ(sent[0]->GetArgumentList()->GetString(1).ToString(), "b");
  EXPECT_EQ(sent[1]->GetName().ToString(), "WithNull");
  EXPECT_EQ(sent[1]->GetArgumentList()->GetType(0), VTYPE_NULL);
  EXPECT_EQ(sent[2]->GetName().ToString(), "Empty");
  EXPECT_EQ(sent[2]->GetArgumentList()->GetSize(), 0u);

  // What the send answers is what the command learns.
  renderer_->SetSendProcessMessageResult(false);
  // The call without arguments returns the answer of its single send directly, so the false set
  // above reaches the script.
  EXPECT_EQ(Eval("probe()"), "false");
}

}  // namespace
