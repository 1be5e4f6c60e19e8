// Script evaluation and event listeners end to end: a page of the real executable calls the
// bridge object, the test host receives the calls, and the browser side delivers answers and
// events back as "CallJavaScript".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"

namespace {

using tav::cef::FrameId;
using tav::cef::ProcessMessage;
using tav::testing::EngineSession;
using tav::testing::IsCallbackId;
using tav::testing::Record;
using tav::testing::RunWithPrivateHome;

const char kEvalScript[] = "evalScript:internalID:";

TEST(EvalScriptTest, TheHostsAnswerReachesTheCallbackOnceAsTextInItsContext) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    EXPECT_EQ(engine.Text("var where = 'child';"
                          "__zemra_tav__.evalScript('app.name', function (result) {"
                          "  console.log(where, typeof result, result, this === globalThis);"
                          "})",
                          child),
              "undefined");
    const Record call = engine.HostMessage(kEvalScript);
    ASSERT_EQ(call.ArgCount(), 2u);
    EXPECT_EQ(call.Text(0), "app.name");
    const std::string id = call.Text(1);
    EXPECT_TRUE(IsCallbackId(id)) << id;

    EXPECT_TRUE(engine.CallJavaScript(id, "{\"name\": \"Host\"}"));
    EXPECT_EQ(engine.ConsoleLines(),
              std::vector<std::string>{"child string {\"name\": \"Host\"} true"});
    // The record went with the first answer.
    EXPECT_TRUE(engine.CallJavaScript(id, "second"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(EvalScriptTest, EveryCallHasItsOwnIdAndOnlyTheBrowserProcessAnswers) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    EXPECT_EQ(engine.Text("function report(result) { console.log('got', result); }"
                          "__zemra_tav__.evalScript('one', report);"
                          "__zemra_tav__.evalScript('two', report, 'ignored')"),
              "undefined");
    const std::vector<Record> calls = engine.host().WaitForMessages(kEvalScript, 2, engine.kWait);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Text(0), "one");
    EXPECT_EQ(calls[1].Text(0), "two");
    EXPECT_NE(calls[0].Text(1), calls[1].Text(1));

    // Another render process cannot answer for the browser process.
    EXPECT_FALSE(engine.CallJavaScript(calls[1].Text(1), "forged", PID_RENDERER));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.CallJavaScript(calls[1].Text(1), "2"));
    EXPECT_TRUE(engine.CallJavaScript(calls[0].Text(1), "1"));
    EXPECT_EQ(engine.ConsoleLines(), (std::vector<std::string>{"got 2", "got 1"}));
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(EvalScriptTest, AReleasedContextDropsTheCallbackAndALateAnswerDoesNothing) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    engine.Text("__zemra_tav__.evalScript('slow', function () { console.log('late'); })", child);
    const std::string id = engine.HostMessage(kEvalScript).Text(1);

    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::optional<ProcessMessage> released = engine.driver().WaitForProcessMessage();
    ASSERT_TRUE(released);
    EXPECT_EQ(released->name, "ContextReleased");
    EXPECT_EQ(released->args, (std::vector<tav::cef::MessageValue>{"com.zemra.qorl.callback", id}));
    EXPECT_TRUE(engine.CallJavaScript(id, "too late"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(EvalScriptTest, WrongArgumentsAnswerUndefinedAndStoreAndSendNothing) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    const std::vector<std::string> calls = {
        "()",           "('1+1')",
        "('1+1', 'f')", "(function () {}, '1+1')",
        "(1, print)",   "(null, function () {})",
        "('1+1', {})",  "(new String('x'), print)",
    };
    engine.Text("function print() {}", child);
    for (const std::string& arguments : calls) {
      EXPECT_EQ(engine.Text("typeof __zemra_tav__.evalScript" + arguments, child), "undefined")
          << arguments;
    }
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty()) << "a callback was stored";
    EXPECT_TRUE(engine.HostMessagesSoFar().empty()) << "the host was called";
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(EvalScriptTest, WithoutAHostTheCallbackWaitsUntilItsContextGoes) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession::Options options;
    options.withoutHost = true;
    EngineSession engine(options);
    const FrameId child = engine.CreateFrame("child");
    EXPECT_EQ(engine.Text("typeof __zemra_tav__.evalScript('1', function () {})", child),
              "undefined");
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::optional<ProcessMessage> released = engine.driver().WaitForProcessMessage();
    ASSERT_TRUE(released);
    EXPECT_EQ(released->args.at(0).AsString(), "com.zemra.qorl.callback");
    EXPECT_TRUE(IsCallbackId(released->args.at(1).AsString()));
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
