// The layer end to end: the driver launches the tiny test sub-process and drives its render
// process through the channel.
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/wire/FrameChannel.h"
#include "tav_cef/RenderProcessDriver.h"

extern char** environ;

namespace tav::cef {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

LaunchOptions Options(std::vector<std::string> arguments) {
  LaunchOptions options;
  options.executable = TAV_CEF_TEST_RENDERER;
  options.arguments = std::move(arguments);
  return options;
}

// What the driver reported when the request failed; a request that did not fail is a failure of
// the test, reported as the empty text.
template <typename Request>
std::string DriverErrorOf(Request request) {
  try {
    request();
  } catch (const DriverError& error) {
    return error.what();
  }
  ADD_FAILURE() << "the request did not fail";
  return "";
}

class DriverTest : public ::testing::Test {
 protected:
  // A render process with its main frame.
  void Launch(LaunchOptions options = Options({"--type=renderer"})) {
    driver_ = std::make_unique<RenderProcessDriver>(std::move(options));
    main_ = driver_->CreateFrame("main");
    ASSERT_EQ(driver_->WaitForProcessMessage(), (ProcessMessage{"ContextCreated", {"main", true}}));
  }

  std::string Text(const std::string& code) {
    const ScriptResult result = driver_->Eval(main_, code);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  std::unique_ptr<RenderProcessDriver> driver_;
  FrameId main_ = kNoFrame;
};

TEST_F(DriverTest, TheFinalCommandLineIsReported) {
  RenderProcessDriver driver(Options({"--type=renderer", "--params_serverid=", "file"}));
  const FinalCommandLine& command_line = driver.CommandLine();
  EXPECT_EQ(command_line.type, "renderer");
  EXPECT_EQ(command_line.GetSwitchValue("appended-by-app"), "renderer");
  EXPECT_TRUE(command_line.HasSwitch("params_serverid"));
  EXPECT_EQ(command_line.GetSwitchValue("params_serverid"), "");
  EXPECT_TRUE(command_line.HasSwitch(RenderProcessDriver::kChannelSwitch));
  ASSERT_FALSE(command_line.argv.empty());
  EXPECT_EQ(command_line.argv.front(), TAV_CEF_TEST_RENDERER);
  EXPECT_EQ(command_line.argv.back(), "file");
  EXPECT_EQ(driver.Finish(), ExitStatus::Exited(0));
}

TEST_F(DriverTest, OtherProcessTypesReportTheirCommandLineAndEnd) {
  RenderProcessDriver driver(Options({"--type=gpu-process"}));
  EXPECT_EQ(driver.CommandLine().GetSwitchValue("appended-by-app"), "gpu-process");
  EXPECT_EQ(driver.WaitForExit(), ExitStatus::Exited(0));
}

TEST_F(DriverTest, WithoutATypeItIsTheBrowserProcessAndReturnsAtOnce) {
  RenderProcessDriver driver(Options({"--params_serverid=x"}));
  EXPECT_EQ(driver.WaitForExit(), ExitStatus::Exited(255));
  EXPECT_THROW(driver.CommandLine(), DriverError);
}

TEST_F(DriverTest, FramesRunScriptsAndAnswerTextAndJson) {
  Launch();
  ScriptResult result = driver_->Eval(main_, "({a: [1, 'x'], b: null})");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.text, "[object Object]");
  EXPECT_EQ(result.json, "{\"a\":[1,\"x\"],\"b\":null}");
  EXPECT_EQ(driver_->Eval(main_, "undefined").json, "");
  EXPECT_EQ(Text("'caf\\u00e9'"), "caf\xC3\xA9");

  result = driver_->Eval(main_, "var a = 1;\nthrow new Error('boom');");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.exception, "Uncaught Error: boom");
  EXPECT_EQ(result.line, 2);

  const FrameId child = driver_->CreateFrame("child", main_);
  EXPECT_EQ(driver_->WaitForProcessMessage(), (ProcessMessage{"ContextCreated", {"child", false}}));
  EXPECT_EQ(driver_->Eval(child, "typeof test.echo").text, "function");
  EXPECT_THROW(driver_->CreateFrame("second main"), DriverError);
  EXPECT_THROW(driver_->Eval(999, "1"), DriverError);
}

TEST_F(DriverTest, ProcessMessagesCarryTypedArgumentsBothWays) {
  Launch();
  const std::vector<MessageValue> args = {
      "text", 5, -7, 2.5, 2.0, true, nullptr, std::string("caf\xC3\xA9"), ""};
  EXPECT_TRUE(driver_->DeliverProcessMessage({"Echo", args}));
  std::optional<ProcessMessage> echo = driver_->WaitForProcessMessage();
  ASSERT_TRUE(echo);
  std::vector<MessageValue> expected = args;
  expected.push_back(static_cast<int>(PID_BROWSER));
  EXPECT_EQ(*echo, (ProcessMessage{"Echo", expected}));
  EXPECT_EQ(echo->args[4].type(), MessageValue::Type::kDouble);

  EXPECT_TRUE(driver_->DeliverProcessMessage({"Echo", {}}, PID_RENDERER));
  EXPECT_EQ(driver_->WaitForProcessMessage(),
            (ProcessMessage{"Echo", {static_cast<int>(PID_RENDERER)}}));
  EXPECT_FALSE(driver_->DeliverProcessMessage({"Unknown", {1}}));

  EXPECT_EQ(Text("test.send('FromPage', 'a', 3, 0.25, false, null)"), "true");
  EXPECT_EQ(driver_->TakeProcessMessages(),
            (std::vector<ProcessMessage>{{"FromPage", {"a", 3, 0.25, false, nullptr}}}));
}

TEST_F(DriverTest, TheDriverChoosesWhatSendProcessMessageAnswers) {
  Launch();
  driver_->SetSendProcessMessageResult(false);
  EXPECT_EQ(Text("test.send('Lost')"), "false");
  EXPECT_TRUE(driver_->TakeProcessMessages().empty());
  driver_->SetSendProcessMessageResult(true);
  EXPECT_EQ(Text("test.send('Kept')"), "true");
  EXPECT_EQ(driver_->TakeProcessMessages(), (std::vector<ProcessMessage>{{"Kept", {}}}));
  EXPECT_FALSE(driver_->WaitForProcessMessage(std::chrono::milliseconds(20)));
}

TEST_F(DriverTest, FocusMovesAndClears) {
  Launch();
  Text(
      "var input = document.createElement('input'); input.id = 'name';"
      "document.body.appendChild(input); 0");
  EXPECT_TRUE(driver_->Focus(main_, "name"));
  EXPECT_EQ(driver_->WaitForProcessMessage(),
            (ProcessMessage{"FocusedNodeChanged", {"INPUT", "main"}}));
  EXPECT_EQ(Text("document.activeElement.id"), "name");
  EXPECT_FALSE(driver_->Focus(main_, "missing"));
  // An element that cannot take the focus does not take it.
  Text(
      "var plain = document.createElement('div'); plain.id = 'plain';"
      "document.body.appendChild(plain); 0");
  EXPECT_FALSE(driver_->Focus(main_, "plain"));
  EXPECT_EQ(Text("document.activeElement.id"), "name");
  driver_->ClearFocus();
  EXPECT_EQ(driver_->WaitForProcessMessage(),
            (ProcessMessage{"FocusedNodeChanged", {nullptr, "main"}}));
  Text("input.focus(); 0");
  EXPECT_EQ(driver_->TakeProcessMessages(),
            (std::vector<ProcessMessage>{{"FocusedNodeChanged", {"INPUT", "main"}}}));
}

TEST_F(DriverTest, ReleasedContextsAreReportedAndGone) {
  Launch();
  EXPECT_TRUE(driver_->ReleaseContext(main_));
  EXPECT_EQ(driver_->WaitForProcessMessage(), (ProcessMessage{"ContextReleased", {"main", true}}));
  EXPECT_FALSE(driver_->Eval(main_, "1").ok);
  EXPECT_FALSE(driver_->ReleaseContext(main_));
}

TEST_F(DriverTest, ConsoleLinesReachTheDriverWithTheTimeTheyWereWritten) {
  Launch();
  const int64_t before = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
  Text("console.log('hello', 42); console.warn('careful'); 0");
  const std::optional<ConsoleMessage> first =
      driver_->WaitForConsoleMessage(std::chrono::seconds(5));
  EXPECT_EQ(first, (ConsoleMessage{main_, "log", "hello 42"}));
  const std::vector<ConsoleMessage> rest = driver_->TakeConsoleMessages();
  EXPECT_EQ(rest, (std::vector<ConsoleMessage>{{main_, "warn", "careful"}}));
  // The machine's monotonic clock, which the driver's process shares.
  ASSERT_TRUE(first && rest.size() == 1);
  EXPECT_GE(first->at, before);
  EXPECT_GE(rest[0].at, first->at);
  EXPECT_LE(rest[0].at, std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
}

TEST(MessageValueTest, PrintsTextsAsJsonStrings) {
  const struct {
    MessageValue value;
    const char* printed;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nnext\ttab", "\"line\\nnext\\ttab\""},
      {std::string("nul\0", 4), "\"nul\\u0000\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {5, "5"},
      {2.5, "2.5 (double)"},
      {nullptr, "null"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    out << c.value;
    EXPECT_EQ(out.str(), c.printed);
  }
}

TEST_F(DriverTest, TasksFromEightThreadsRunOnTheRendererThreadInOrder) {
  Launch();
  EXPECT_TRUE(driver_->DeliverProcessMessage({"PostFromThreads", {}}));
  EXPECT_EQ(driver_->WaitForProcessMessage(), (ProcessMessage{"Posted", {true, true}}));
}

TEST_F(DriverTest, TheEnvironmentGetsTheAdditions) {
  LaunchOptions options = Options({"--type=renderer"});
  options.environment["TAV_CEF_TEST_VALUE"] = "given";
  options.environment["HOME"] = "/nowhere";
  Launch(options);
  EXPECT_EQ(Text("test.env('TAV_CEF_TEST_VALUE') + ' ' + test.env('HOME')"), "given /nowhere");
}

TEST_F(DriverTest, FinishEndsTheProcessWithTheGivenCodeAfterReleasingContexts) {
  Launch();
  driver_->CreateFrame("child", main_);
  EXPECT_EQ(driver_->Finish(7), ExitStatus::Exited(7));
  EXPECT_EQ(driver_->TakeProcessMessages(),
            (std::vector<ProcessMessage>{{"ContextCreated", {"child", false}},
                                         {"ContextReleased", {"child", true}},
                                         {"ContextReleased", {"main", true}}}));
  EXPECT_THROW(driver_->Eval(main_, "1"), DriverError);
  EXPECT_THROW(driver_->WaitForProcessMessage(), DriverError);
}

TEST_F(DriverTest, ACrashIsReportedWithItsSignal) {
  Launch();
  EXPECT_THAT(DriverErrorOf([&] { driver_->Eval(main_, "test.crash()"); }),
              HasSubstr("killed by signal 6"));
  EXPECT_EQ(driver_->WaitForExit(), ExitStatus::Signaled(SIGABRT));
}

TEST_F(DriverTest, AHungProcessIsReportedAndKilled) {
  LaunchOptions options = Options({"--type=renderer"});
  options.timeout = std::chrono::milliseconds(300);
  driver_ = std::make_unique<RenderProcessDriver>(options);
  main_ = driver_->CreateFrame("main");
  EXPECT_THAT(DriverErrorOf([&] { driver_->Eval(main_, "while (true) {}"); }),
              HasSubstr("no answer within 300 ms"));
  EXPECT_THROW(driver_->WaitForExit(), DriverError);
  EXPECT_EQ(driver_->Kill(), ExitStatus::Signaled(SIGKILL));
}

// A script that waits for a person is given its own limit, longer or shorter than the launch's.
TEST_F(DriverTest, AScriptCallCanHaveALimitOfItsOwn) {
  LaunchOptions options = Options({"--type=renderer"});
  options.timeout = std::chrono::milliseconds(300);
  driver_ = std::make_unique<RenderProcessDriver>(options);
  main_ = driver_->CreateFrame("main");
  const ScriptResult result =
      driver_->Eval(main_, "var end = Date.now() + 900; while (Date.now() < end) {} 'waited'",
                    std::chrono::seconds(30));
  EXPECT_TRUE(result.ok) << result.exception;
  EXPECT_EQ(result.text, "waited");
  EXPECT_EQ(Text("'the launch timeout holds again'"), "the launch timeout holds again");
  EXPECT_THAT(DriverErrorOf(
                  [&] { driver_->Eval(main_, "while (true) {}", std::chrono::milliseconds(200)); }),
              HasSubstr("no answer within 200 ms"));
  EXPECT_EQ(driver_->Kill(), ExitStatus::Signaled(SIGKILL));
}

// What the render process reports reaches the request that is waiting, at once and with its
// text, never as a later time-out.
TEST_F(DriverTest, AMisuseInTheRenderProcessFailsTheRequestWithItsRule) {
  LaunchOptions options = Options({"--type=renderer"});
  options.timeout = std::chrono::seconds(120);
  Launch(options);
  const std::string reported = DriverErrorOf([&] { driver_->Eval(main_, "test.misuse()"); });
  EXPECT_THAT(reported, HasSubstr("CEF API misuse: CefV8Context::Eval: the code is empty"));
  EXPECT_THAT(reported, Not(HasSubstr("no answer within")));
  EXPECT_EQ(driver_->WaitForExit(), ExitStatus::Signaled(SIGABRT));
}

TEST_F(DriverTest, AMalformedFrameFromTheRenderProcessFailsTheRequestAtOnce) {
  const struct {
    const char* payload;
    const char* reported;
  } cases[] = {
      {"not json", "malformed frame: not json"},
      {"{\"op\": \"message\", \"name\": \"M\", \"args\": [{}]}", "argument 0 is an object"},
      {"{\"op\": \"reply\"}", "malformed frame"},
      {"{\"op\": \"unheard of\"}", "malformed frame"},
  };
  for (const auto& c : cases) {
    LaunchOptions options = Options({"--type=renderer"});
    options.timeout = std::chrono::seconds(120);
    Launch(options);
    const std::string code = std::string("test.raw(") + "'" + c.payload + "')";
    const std::string reported = DriverErrorOf([&] {
      driver_->Eval(main_, code);
      // The raw frame may come in after the reply: the next request fails then.
      driver_->Eval(main_, "1");
    });
    EXPECT_THAT(reported, HasSubstr(c.reported)) << c.payload;
    EXPECT_THAT(reported, Not(HasSubstr("no answer within"))) << c.payload;
    // The channel goes on.
    EXPECT_EQ(Text("'still here'"), "still here");
    EXPECT_EQ(driver_->Finish(), ExitStatus::Exited(0));
  }
}

// The render process's end of the channel, driven by hand: what it answers to frames the driver
// would never send.
class RawChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    channel_ = std::make_unique<FrameChannel>(fds[0]);
    const std::vector<std::string> argv = {TAV_CEF_TEST_RENDERER, "--type=renderer",
                                           Switch(kChannelSwitch, std::to_string(fds[1]))};
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's end stays open across exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    ASSERT_EQ(posix_spawn(&pid_, TAV_CEF_TEST_RENDERER, &actions, nullptr, args.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ASSERT_EQ(Next()["op"], "command_line");
  }

  void TearDown() override {
    channel_->Shutdown();
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  // The next frame, as JSON.
  rapidjson::Document Next() {
    std::string payload;
    rapidjson::Document frame;
    EXPECT_EQ(channel_->Receive(&payload), FrameChannel::Result::kDone);
    frame.Parse(payload.c_str(), payload.size());
    EXPECT_TRUE(frame.IsObject()) << payload;
    return frame;
  }

  std::string NextText(const char* member) {
    rapidjson::Document frame = Next();
    return frame.HasMember(member) && frame[member].IsString() ? frame[member].GetString() : "";
  }

  std::unique_ptr<FrameChannel> channel_;
  pid_t pid_ = -1;
};

TEST_F(RawChannelTest, MalformedFramesAreAnsweredAtOnce) {
  const struct {
    const char* frame;
    const char* member;  // "error" of a reply, or "text" of a fault
    const char* says;
  } cases[] = {
      {"not json", "text", "no JSON object"},
      {"{\"op\": \"eval\"}", "text", "without an integer id"},
      {"{\"op\": \"finish\"}", "text", "without an integer exit_code"},
      {"{\"op\": \"eval\", \"id\": 1}", "error", "eval needs \"frame\""},
      {"{\"op\": \"create_frame\", \"id\": 2, \"name\": 5, \"parent\": 0, \"url\": \"\"}", "error",
       "create_frame needs \"name\""},
      {"{\"op\": \"deliver\", \"id\": 3, \"source\": 0, \"name\": \"M\", \"args\": [[1]]}", "error",
       "argument 0 is an object or an array"},
      {"{\"op\": \"deliver\", \"id\": 4, \"source\": 0, \"name\": \"M\", \"args\": {}}", "error",
       "deliver needs \"args\""},
      {"{\"op\": \"dance\", \"id\": 5}", "error", "unknown request dance"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(channel_->Send(c.frame), FrameChannel::Result::kDone);
    EXPECT_THAT(NextText(c.member), HasSubstr(c.says)) << c.frame;
  }
  // A frame past the limit is skipped whole and reported; the next one reads as it should.
  const uint32_t size = static_cast<uint32_t>(FrameChannel::kMaxFrame + 1);
  const unsigned char header[4] = {
      static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
      static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
  ASSERT_EQ(write(channel_->fd(), header, sizeof header), 4);
  EXPECT_THAT(NextText("text"), HasSubstr("larger than the channel carries"));
}

TEST_F(DriverTest, AProgramThatCannotStartIsReported) {
  LaunchOptions options = Options({"--type=renderer"});
  options.executable = "/nonexistent/sub-process";
  EXPECT_THROW(RenderProcessDriver driver(options), DriverError);
}

}  // namespace
}  // namespace tav::cef
