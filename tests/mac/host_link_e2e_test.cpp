// The host link end to end, under what real pages and hosts send: texts too long for the
// transport in either direction, texts with U+0000, and run-once callbacks whose host call
// failed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"
#include "common/read_whole_file.h"
#include "mac/src/IServerProxy.h"

namespace {

using qorl::tavhtmlengine::kMaxHostMessageTextBytes;
using tav::cef::FrameId;
using tav::cef::ProcessMessage;
using tav::testing::EngineSession;
using tav::testing::ReadWholeFile;
using tav::testing::RunWithPrivateHome;

const char kEvalScript[] = "evalScript:internalID:";
// What a message of 32 MiB may take to be recorded under the sanitizers.
constexpr std::chrono::seconds kLongWait{120};
const char kLogPath[] = "/Library/Logs/QORL/TAVHtmlEngine8-A-1.0-ext-renderer.log";

// With ERROR lines in the log, and time for texts of 32 MiB.
EngineSession::Options Logging() {
  EngineSession::Options options;
  options.switches = {tav::cef::Switch("params_loglevel", "1")};
  options.timeout = std::chrono::seconds(120);
  return options;
}

// A page script that makes an ASCII text of |size| characters in "big".
std::string MakeBig(size_t size) {
  return "var big = new Array(" + std::to_string(size + 1) + ").join('s'); big.length";
}

// The page's run-once callbacks of a child frame, as the browser process hears of them when the
// frame's context goes.
std::vector<ProcessMessage> ReleasedRecords(EngineSession& engine, FrameId child) {
  EXPECT_TRUE(engine.driver().ReleaseContext(child));
  return engine.driver().TakeProcessMessages();
}

TEST(HostLinkTest, ATextTooLongForTheLinkIsRefusedAndTheLinkStays) {
  RunWithPrivateHome([](const std::string& home) {
    EngineSession engine(Logging());
    engine.host().AnswerText("getHostEnvironment", "{}");
    // "evalScript" sends the script and a 36-character callback id.
    const size_t fits = kMaxHostMessageTextBytes - 36;
    EXPECT_EQ(engine.Text(MakeBig(fits)), std::to_string(fits));
    EXPECT_EQ(engine.TypedText("__zemra_tav__.evalScript(big, function () {})"),
              "undefined:undefined");
    const std::optional<tav::testing::Record> sent =
        engine.host().WaitForMessage(kEvalScript, kLongWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Text(0).size(), fits);
    engine.host().ClearRecords();

    const FrameId child = engine.CreateFrame("child");
    EXPECT_EQ(engine.Text(MakeBig(fits + 1), child), std::to_string(fits + 1));
    EXPECT_EQ(engine.TypedText("__zemra_tav__.evalScript(big, function () {})", child),
              "undefined:undefined");
    // It never reached the host, and its callback, which nothing could call, is gone.
    EXPECT_EQ(engine.TypedText("__zemra_tav__.getHostEnvironment()"), "string:{}");
    EXPECT_EQ(tav::testing::Described(engine.HostMessagesSoFar()),
              std::vector<std::string>{"getHostEnvironment []"});
    EXPECT_EQ(ReleasedRecords(engine, child), std::vector<ProcessMessage>{});
    EXPECT_TRUE(engine.Finish());
    EXPECT_NE(
        ReadWholeFile(home + kLogPath)
            .find(" : ERROR EvalScript refused texts of " + std::to_string(fits + 37) +
                  " bytes: the host link carries " + std::to_string(kMaxHostMessageTextBytes)),
        std::string::npos);
  });
}

// GNUstep's ports take at most 32 MiB: a longer answer breaks the connection on its way in. The
// call keeps its preset and is logged; the next one connects again.
TEST(HostLinkTest, AnAnswerTooLongForTheLinkCostsOnlyThatCall) {
  RunWithPrivateHome([](const std::string& home) {
    EngineSession engine(Logging());
    engine.host().AnswerText("getHostEnvironment", std::string(kMaxHostMessageTextBytes, 'h'));
    EXPECT_EQ(engine.Text("__zemra_tav__.getHostEnvironment().length"),
              std::to_string(kMaxHostMessageTextBytes));
    engine.host().AnswerText("getHostEnvironment", std::string(size_t{32} << 20, 'h'));
    EXPECT_EQ(engine.TypedText("__zemra_tav__.getHostEnvironment()"), "string:");
    engine.host().AnswerText("getHostCapabilities", "later");
    EXPECT_EQ(engine.TypedText("__zemra_tav__.getHostCapabilities()"), "string:later");
    EXPECT_TRUE(engine.Finish());
    EXPECT_NE(ReadWholeFile(home + kLogPath).find(" : ERROR GetHostEnvironment caught "),
              std::string::npos);
  });
}

TEST(HostLinkTest, TextsWithUPlus0000GoAndComeWhole) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerText("invokeSync:withParams:", std::string("x\0y", 3));
    EXPECT_EQ(engine.Text("var answer = __zemra_tav__.invokeSync('f\\u0000g', 'a\\u0000b');"
                          "answer.length + ' ' + answer.charCodeAt(1)"),
              "3 0");
    const tav::testing::Record sent = engine.HostMessage("invokeSync:withParams:");
    EXPECT_EQ(sent.Text(0), std::string("f\0g", 3));
    EXPECT_EQ(sent.Text(1), std::string("a\0b", 3));
    EXPECT_TRUE(engine.Finish());
  });
}

// A host that raises will not answer: the run-once callback goes at once instead of waiting for
// its context to go. A confirmed listener stays.
TEST(HostLinkTest, ARunOnceCallbackWhoseHostCallFailedIsDropped) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().Raise(kEvalScript, "NSGenericException", "busy");
    engine.host().Raise("invokeAsync:withParams:callbackId:", "NSGenericException", "busy");
    engine.host().AnswerBool("addEventListener:eventListener:", true);
    const FrameId child = engine.CreateFrame("child");
    engine.Text(
        "__zemra_tav__.evalScript('1', function () {});"
        "__zemra_tav__.invokeAsync('fn', '{}', function () {});"
        "__zemra_tav__.addEventListener('ev', function () {});",
        child);
    EXPECT_EQ(engine.host().WaitForMessages(kEvalScript, 1, engine.kWait).size(), 1u);
    const std::vector<ProcessMessage> released = ReleasedRecords(engine, child);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args[0], tav::cef::MessageValue("ev"));
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
