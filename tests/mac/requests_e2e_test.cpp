// Requests that leave the page, end to end: opening and closing extensions and resizing the
// content go to the test host; certificate-error callbacks and key-event interest go to the
// browser process as process messages, and certificate errors come back to the page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"

namespace {

using tav::cef::FrameId;
using tav::cef::MessageValue;
using tav::cef::ProcessMessage;
using tav::testing::Described;
using tav::testing::EngineSession;
using tav::testing::IsCallbackId;
using tav::testing::RunWithPrivateHome;

const char kOpen[] = "requestOpenExtension:withParams:";
const char kClose[] = "closeExtension";
const char kResize[] = "resizeContent:height:";
const char kCertificate[] = "InvalidCertificateCallback";

// What the script got from the bridge function, with its type ("boolean:true").
std::string Answer(EngineSession& engine, const std::string& call, FrameId frame = 0) {
  return engine.TypedText("__zemra_tav__." + call, frame);
}

TEST(HostRequestTest, EachRequestKeepsItsArgumentRulesAndAnswersUndefined) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const struct {
      std::string call;
      std::string selector;  // empty: the host is not called
      std::string args;
    } cases[] = {
        {"requestOpenExtension('com.example.other', '{\"page\":2}')", kOpen,
         "[\"com.example.other\",\"{\\\"page\\\":2}\"]"},
        {"requestOpenExtension(1, 2)", kOpen, "[\"\",\"\"]"},
        {"requestOpenExtension({}, null)", kOpen, "[\"\",\"\"]"},
        {"requestOpenExtension()", "", ""},
        {"requestOpenExtension('com.example.other')", "", ""},
        {"requestOpenExtension('com.example.other', '', '')", "", ""},

        {"closeExtension()", kClose, "[]"},
        {"closeExtension('now', 1)", kClose, "[]"},

        {"resizeContent(300, 200)", kResize, "[300,200]"},
        {"resizeContent(0, 4294967295)", kResize, "[0,4294967295]"},
        {"resizeContent(2147483648, 1.0)", kResize, "[2147483648,1]"},
        {"resizeContent(300.5, 200)", "", ""},
        {"resizeContent(-1, 200)", "", ""},
        {"resizeContent(4294967296, 200)", "", ""},
        {"resizeContent(NaN, 200)", "", ""},
        {"resizeContent('300', '200')", "", ""},
        {"resizeContent(new Number(300), 200)", "", ""},
        {"resizeContent(300)", "", ""},
        {"resizeContent(300, 200, 1)", "", ""},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Answer(engine, c.call), "undefined:undefined") << c.call;
      const std::vector<std::string> expected =
          c.selector.empty() ? std::vector<std::string>{}
                             : std::vector<std::string>{c.selector + " " + c.args};
      EXPECT_EQ(Described(engine.HostMessagesSoFar()), expected) << c.call;
    }

    // A host that raises changes nothing for the page.
    for (const char* selector : {kOpen, kClose, kResize}) {
      engine.host().Raise(selector, "NSGenericException", "no");
    }
    for (const char* call :
         {"requestOpenExtension('a', 'b')", "closeExtension()", "resizeContent(1, 2)"}) {
      EXPECT_EQ(Answer(engine, call), "undefined:undefined") << call;
    }
    EXPECT_EQ(engine.HostMessagesSoFar().size(), 3u);
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(KeyEventsInterestTest, SendsTheTextOrNullAndAnswersWhetherItWentOut) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const struct {
      std::string call;
      std::string answer;
      std::vector<ProcessMessage> sent;
    } cases[] = {
        {"registerKeyEventsInterest('{\"keys\":[\"Tab\"]}')",
         "boolean:true",
         {{"RegisterKeyEventsInterest", {"{\"keys\":[\"Tab\"]}"}}}},
        {"registerKeyEventsInterest('')", "boolean:true", {{"RegisterKeyEventsInterest", {""}}}},
        {"registerKeyEventsInterest(null)",
         "boolean:true",
         {{"RegisterKeyEventsInterest", {nullptr}}}},
        {"registerKeyEventsInterest()", "boolean:false", {}},
        {"registerKeyEventsInterest(undefined)", "boolean:false", {}},
        {"registerKeyEventsInterest(9)", "boolean:false", {}},
        {"registerKeyEventsInterest(new String('boxed'))", "boolean:false", {}},
        {"registerKeyEventsInterest({})", "boolean:false", {}},
        {"registerKeyEventsInterest('a', 'b')", "boolean:false", {}},
        {"registerKeyEventsInterest(null, null)", "boolean:false", {}},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Answer(engine, c.call), c.answer) << c.call;
      EXPECT_EQ(engine.driver().TakeProcessMessages(), c.sent) << c.call;
    }
    // A send that fails is the answer.
    engine.driver().SetSendProcessMessageResult(false);
    EXPECT_EQ(Answer(engine, "registerKeyEventsInterest('keys')"), "boolean:false");
    EXPECT_EQ(Answer(engine, "registerKeyEventsInterest(null)"), "boolean:false");
    engine.driver().SetSendProcessMessageResult(true);
    EXPECT_EQ(Answer(engine, "registerKeyEventsInterest('keys')"), "boolean:true");
    EXPECT_EQ(engine.driver().TakeProcessMessages(),
              (std::vector<ProcessMessage>{{"RegisterKeyEventsInterest", {"keys"}}}));
    EXPECT_TRUE(engine.HostMessagesSoFar().empty()) << "the host was called";
    EXPECT_TRUE(engine.Finish());
  });
}

// A callback that logs its name, what this was and its argument.
const char kReporters[] =
    "var owner = {name: 'owner'};"
    "function report(tag) {"
    "  return function (argument) {"
    "    var self = this === __zemra_tav__ ? 'bridge' : (this && this.name) || String(this);"
    "    console.log(tag + ' on ' + self + ' got ' + typeof argument + ' ' +"
    "                JSON.stringify(argument));"
    "  };"
    "}"
    "var first = report('first'), second = report('second');";

const ProcessMessage kRegistered{"RegisterInvalidCertificateCallback", {}};

TEST(CertificateCallbackTest, TheLastRegisteredCallbackHearsOfErrorsOnItsThisObject) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.Text(kReporters);
    // Before any registration an error reaches nobody.
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_TRUE(engine.ConsoleLines().empty());

    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(first)"), "boolean:true");
    EXPECT_EQ(engine.driver().TakeProcessMessages(), std::vector<ProcessMessage>{kRegistered});
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), (std::vector<std::string>{"first on bridge got object {}",
                                                               "first on bridge got object {}"}));
    // Only the browser process is listened to.
    EXPECT_FALSE(engine.Deliver("CallInvalidCertificateCallback", {}, PID_RENDERER));
    EXPECT_TRUE(engine.ConsoleLines().empty());

    // Called on another object, the callback is called on it; the newest one takes over.
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback.call(owner, second)"),
              "boolean:true");
    EXPECT_EQ(engine.driver().TakeProcessMessages(), std::vector<ProcessMessage>{kRegistered});
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"second on owner got object {}"});

    // Registered again, the first takes the errors back, and is told to the browser again.
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(first)"), "boolean:true");
    EXPECT_EQ(engine.driver().TakeProcessMessages(), std::vector<ProcessMessage>{kRegistered});
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"first on bridge got object {}"});

    // Wrong arguments change nothing and tell nobody.
    for (const char* call :
         {"registerInvalidCertificateCallback()",
          "registerInvalidCertificateCallback(first, second)",
          "registerInvalidCertificateCallback('first')", "registerInvalidCertificateCallback({})",
          "registerInvalidCertificateCallback(null)"}) {
      EXPECT_EQ(Answer(engine, call), "boolean:false") << call;
    }
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"first on bridge got object {}"});

    // Registered whatever the browser process makes of the message.
    engine.driver().SetSendProcessMessageResult(false);
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback.call(owner, second)"),
              "boolean:true");
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"second on owner got object {}"});
    EXPECT_TRUE(engine.HostMessagesSoFar().empty()) << "the host was called";
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(CertificateCallbackTest, TheCallbackGoesWithItsContext) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    const FrameId other = engine.CreateFrame("other");
    engine.Text(kReporters, child);
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(first)", child), "boolean:true");
    // Registering the same function on the same object again keeps its one record.
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(first)", child), "boolean:true");
    EXPECT_EQ(engine.driver().TakeProcessMessages(),
              (std::vector<ProcessMessage>{kRegistered, kRegistered}));

    // Another context going leaves it in place.
    ASSERT_TRUE(engine.driver().ReleaseContext(other));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"first on bridge got object {}"});

    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::vector<ProcessMessage> released = engine.driver().TakeProcessMessages();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].name, "ContextReleased");
    ASSERT_EQ(released[0].args.size(), 2u);
    EXPECT_EQ(released[0].args[0], MessageValue(kCertificate));
    EXPECT_TRUE(IsCallbackId(released[0].args[1].AsString())) << released[0];
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_TRUE(engine.ConsoleLines().empty());

    // The main frame can register its own afterwards.
    engine.Text(kReporters);
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(second)"), "boolean:true");
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"second on bridge got object {}"});
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(CertificateCallbackTest, ACallbackReplacedInAnotherContextStaysReplacedWhenTheOldOneGoes) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    engine.Text(kReporters, child);
    engine.Text(kReporters);
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(first)", child), "boolean:true");
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(second)"), "boolean:true");
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"second on bridge got object {}"});
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(BrowserRequestTest, WithoutAHostTheMessagesStillGoOut) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    engine.Text(kReporters);
    EXPECT_EQ(Answer(engine, "registerInvalidCertificateCallback(first)"), "boolean:true");
    EXPECT_EQ(Answer(engine, "registerKeyEventsInterest('keys')"), "boolean:true");
    for (const char* call :
         {"requestOpenExtension('a', 'b')", "closeExtension()", "resizeContent(1, 2)"}) {
      EXPECT_EQ(Answer(engine, call), "undefined:undefined") << call;
    }
    EXPECT_EQ(engine.driver().TakeProcessMessages(),
              (std::vector<ProcessMessage>{kRegistered, {"RegisterKeyEventsInterest", {"keys"}}}));
    EXPECT_TRUE(engine.Deliver("CallInvalidCertificateCallback"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"first on bridge got object {}"});
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
