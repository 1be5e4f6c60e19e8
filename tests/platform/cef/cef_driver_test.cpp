// The layer end to end: the driver launches the tiny test sub-process and drives its render
// process through the channel.
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tav_cef/RenderProcessDriver.h"

namespace tav::cef {
namespace {

LaunchOptions Options(std::vector<std::string> arguments) {
  LaunchOptions options;
  options.executable = TAV_CEF_TEST_RENDERER;
  options.arguments = std::move(arguments);
  return options;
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

TEST_F(DriverTest, ConsoleLinesReachTheDriver) {
  Launch();
  Text("console.log('hello', 42); console.warn('careful'); 0");
  EXPECT_EQ(driver_->WaitForConsoleMessage(std::chrono::seconds(5)),
            (ConsoleMessage{main_, "log", "hello 42"}));
  EXPECT_EQ(driver_->TakeConsoleMessages(),
            (std::vector<ConsoleMessage>{{main_, "warn", "careful"}}));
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
  try {
    driver_->Eval(main_, "test.crash()");
    FAIL() << "the script returned";
  } catch (const DriverError& error) {
    EXPECT_NE(std::string(error.what()).find("killed by signal 6"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(driver_->WaitForExit(), ExitStatus::Signaled(SIGABRT));
}

TEST_F(DriverTest, AHungProcessIsReportedAndKilled) {
  LaunchOptions options = Options({"--type=renderer"});
  options.timeout = std::chrono::milliseconds(300);
  driver_ = std::make_unique<RenderProcessDriver>(options);
  main_ = driver_->CreateFrame("main");
  try {
    driver_->Eval(main_, "while (true) {}");
    FAIL() << "the script returned";
  } catch (const DriverError& error) {
    EXPECT_NE(std::string(error.what()).find("no answer within 300 ms"), std::string::npos)
        << error.what();
  }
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
  try {
    driver_->Eval(main_, "while (true) {}", std::chrono::milliseconds(200));
    FAIL() << "the script returned";
  } catch (const DriverError& error) {
    EXPECT_NE(std::string(error.what()).find("no answer within 200 ms"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(driver_->Kill(), ExitStatus::Signaled(SIGKILL));
}

TEST_F(DriverTest, AProgramThatCannotStartIsReported) {
  LaunchOptions options = Options({"--type=renderer"});
  options.executable = "/nonexistent/sub-process";
  EXPECT_THROW(RenderProcessDriver driver(options), DriverError);
}

}  // namespace
}  // namespace tav::cef
