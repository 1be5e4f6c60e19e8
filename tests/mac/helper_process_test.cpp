// The sub-process executable end to end: the real executable, started by the browser-side
// driver against the test host, in a child process with a private home folder so that its log
// files never reach the real one.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bridge_function_names.h"
#include "common/private_home.h"
#include "common/read_whole_file.h"
#include "common/src/utils/encoding_util.h"
#include "fixtures/test_host/TestHost.h"
#include "tav_cef/RenderProcessDriver.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using qorl::tavhtmlengine::util::encoding::EncodeBase64;
using tav::cef::ExitStatus;
using tav::cef::FrameId;
using tav::cef::LaunchOptions;
using tav::cef::RenderProcessDriver;
using tav::cef::Switch;
using tav::testing::ReadWholeFile;
using tav::testing::RunWithPrivateHome;
using tav::testing::TestHost;

namespace fs = std::filesystem;

constexpr auto kNoMessage = 300ms;
const char kLogName[] = "TAVHtmlEngine8-A-1.0-ext-renderer.log";

// The engine's switches for a host, as the host application passes them.
std::vector<std::string> EngineSwitches(const std::string& serverId) {
  return {Switch("params_serverid", serverId),
          Switch("params_clientid", "client-" + std::to_string(getpid())),
          Switch("params_extensionid", "ext"),
          Switch("params_tdid", "A"),
          Switch("params_tdversion", "1.0"),
          Switch("params_commandline",
                 EncodeBase64(R"([" --disable-gpu ","lang=de","remote-debugging-port=9222",)"
                              R"("--ignore-certificate-errors",7,"--"])"))};
}

LaunchOptions Helper(std::vector<std::string> arguments) {
  LaunchOptions options;
  options.executable = TAV_HELPER_PATH;
  options.arguments = std::move(arguments);
  return options;
}

std::vector<std::string> With(std::vector<std::string> switches,
                              const std::vector<std::string>& more) {
  switches.insert(switches.end(), more.begin(), more.end());
  return switches;
}

std::string LogFolder(const std::string& home) { return home + "/Library/Logs/QORL"; }

// Runs the executable directly, without the driver, and answers its exit status.
int RunDirectly(const std::string& executable, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(executable.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Text(RenderProcessDriver& driver, FrameId frame, const std::string& code) {
  const tav::cef::ScriptResult result = driver.Eval(frame, code);
  EXPECT_TRUE(result.ok) << code << ": " << result.exception;
  return result.text;
}

TEST(HelperProcessTest, WithoutAServerOrClientIdItEndsAtOnceWith255) {
  RunWithPrivateHome([](const std::string& home) {
    TestHost host;
    const std::vector<std::vector<std::string>> cases = {
        {"--type=renderer", Switch("params_clientid", "c")},
        {"--type=renderer", Switch("params_serverid", host.Name())},
        {"--type=renderer", Switch("params_serverid", ""), Switch("params_clientid", "c")},
        {"--type=renderer", Switch("params_serverid", host.Name()), Switch("params_clientid", "")},
        {Switch("params_clientid", "c")},
    };
    for (const std::vector<std::string>& arguments : cases) {
      RenderProcessDriver driver(Helper(arguments));
      EXPECT_EQ(driver.WaitForExit(), ExitStatus::Exited(255)) << arguments[1];
    }
    EXPECT_FALSE(host.WaitForMessage("rootProxy", kNoMessage)) << "the host was contacted";
    EXPECT_FALSE(fs::exists(home + "/Library")) << "a log folder was made";
  });
}

TEST(HelperProcessTest, AHostLinkThatRaisesEndsWith255WithoutRunningCef) {
  RunWithPrivateHome([](const std::string&) {
    TestHost host;
    host.Delay("rootProxy", 6500ms);
    LaunchOptions options = Helper(With(EngineSwitches(host.Name()), {"--type=renderer"}));
    options.timeout = 15s;
    RenderProcessDriver driver(options);
    EXPECT_EQ(driver.WaitForExit(), ExitStatus::Exited(255));
    EXPECT_THROW(driver.CommandLine(), tav::cef::DriverError) << "CEF ran";
    EXPECT_TRUE(host.WaitForMessage("rootProxy", 1s));
  });
}

// A host that goes away while the root object is fetched is a failed connection, as a host that
// does not answer in time is; GNUstep alone would answer an unconnected link.
TEST(HelperProcessTest, AHostThatDiesDuringTheRootFetchEndsWith255WithoutRunningCef) {
  RunWithPrivateHome([](const std::string&) {
    TestHost host;
    host.Delay("rootProxy", 4000ms);
    RenderProcessDriver driver(Helper(With(EngineSwitches(host.Name()), {"--type=renderer"})));
    ASSERT_TRUE(host.WaitForMessage("rootProxy", 5s));
    host.Stop();
    EXPECT_EQ(driver.WaitForExit(), ExitStatus::Exited(255));
    EXPECT_THROW(driver.CommandLine(), tav::cef::DriverError) << "CEF ran";
  });
}

// A path switch may carry any bytes; GNUstep would give up on the arguments before the first
// host call. CEF reads them as they came (and its strings show what is not UTF-8 as U+FFFD).
TEST(HelperProcessTest, ArgumentsThatAreNotUtf8StartLikeAnyOthers) {
  RunWithPrivateHome([](const std::string&) {
    TestHost host;
    host.AnswerText("getHostEnvironment", "{}");
    RenderProcessDriver driver(Helper(
        With(EngineSwitches(host.Name()),
             {"--type=renderer", Switch("user-data-dir", "/tmp/caf\xe9"), "/tmp/\xff\xfe-file"})));
    EXPECT_EQ(driver.CommandLine().GetSwitchValue("user-data-dir"), "/tmp/caf\xef\xbf\xbd");
    EXPECT_EQ(driver.CommandLine().argv.back(), "/tmp/\xef\xbf\xbd\xef\xbf\xbd-file");
    EXPECT_TRUE(host.WaitForMessage("rootProxy", 5s));
    const FrameId main = driver.CreateFrame("main");
    EXPECT_EQ(Text(driver, main, "__zemra_tav__.getHostEnvironment()"), "{}");
    EXPECT_EQ(driver.Finish(0), ExitStatus::Exited(0));
  });
}

// Whatever CefExecuteProcess answers, -1 aside, is the exit code.
TEST(HelperProcessTest, TheRuntimesResultIsTheExitCode) {
  RunWithPrivateHome([](const std::string&) {
    TestHost host;
    for (const int code : {7, 0, 1}) {
      RenderProcessDriver driver(Helper(With(EngineSwitches(host.Name()), {"--type=renderer"})));
      driver.CreateFrame("main");
      EXPECT_EQ(driver.Finish(code), ExitStatus::Exited(code)) << code;
    }
  });
}

TEST(HelperProcessTest, OtherProcessTypesLinkToTheHostAndGetTheSwitchesButNoLog) {
  RunWithPrivateHome([](const std::string& home) {
    TestHost host;
    for (const char* type : {"gpu-process", "Renderer", "utility"}) {
      RenderProcessDriver driver(Helper(With(
          EngineSwitches(host.Name()), {Switch("type", type), Switch("params_loglevel", "6")})));
      const tav::cef::FinalCommandLine& commandLine = driver.CommandLine();
      EXPECT_EQ(commandLine.type, type);
      EXPECT_TRUE(commandLine.HasSwitch("disable-gpu")) << type;
      EXPECT_EQ(commandLine.GetSwitchValue("lang"), "de") << type;
      EXPECT_FALSE(commandLine.HasSwitch("remote-debugging-port")) << type;
      EXPECT_FALSE(commandLine.HasSwitch("ignore-certificate-errors")) << type;
      EXPECT_EQ(driver.WaitForExit(), ExitStatus::Exited(0)) << type;
      EXPECT_TRUE(host.WaitForMessage("rootProxy", 5s)) << type;
      host.ClearRecords();
    }
    // Without a type it is the browser process, which CEF hands back at once.
    EXPECT_EQ(RunDirectly(TAV_HELPER_PATH, EngineSwitches(host.Name())), 255);
    EXPECT_TRUE(host.WaitForMessage("rootProxy", 5s));
    EXPECT_FALSE(fs::exists(home + "/Library")) << "a log folder was made";
  });
}

TEST(HelperProcessTest, ARenderProcessLogsToItsFileAndServesEveryContext) {
  RunWithPrivateHome([](const std::string& home) {
    // An earlier run's file of the same name is emptied.
    fs::create_directories(LogFolder(home));
    std::ofstream(LogFolder(home) + "/" + kLogName) << "left from an earlier run\n";

    TestHost host;
    RenderProcessDriver driver(Helper(
        With(EngineSwitches(host.Name()), {"--type=renderer", Switch("params_loglevel", "4")})));
    EXPECT_TRUE(driver.CommandLine().HasSwitch("disable-gpu"));
    EXPECT_FALSE(driver.CommandLine().HasSwitch("remote-debugging-port"));
    EXPECT_TRUE(host.WaitForMessage("rootProxy", 5s));

    const FrameId main = driver.CreateFrame("main");
    const FrameId child = driver.CreateFrame("child", main);
    const std::string keys = tav::testing::BridgeFunctionKeys();
    for (FrameId frame : {main, child}) {
      EXPECT_EQ(Text(driver, frame, "typeof __zemra_tav__"), "object");
      EXPECT_EQ(Text(driver, frame, "Object.keys(__zemra_tav__).join()"), keys);
      EXPECT_EQ(Text(driver, frame,
                     "Object.keys(__zemra_tav__).every(function (k) {"
                     "  return typeof __zemra_tav__[k] === 'function'; })"),
                "true");
      EXPECT_EQ(Text(driver, frame, "typeof tav.GetLastError"), "function");
      EXPECT_EQ(Text(driver, frame, "tav.GetLastError() + tav.GetLastError()"), "0");
    }
    // A context without callbacks is released silently.
    EXPECT_TRUE(driver.ReleaseContext(child));
    EXPECT_FALSE(driver.WaitForProcessMessage(kNoMessage));
    EXPECT_EQ(driver.Finish(0), ExitStatus::Exited(0));

    const std::string log = ReadWholeFile(LogFolder(home) + "/" + kLogName);
    EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(log.find("earlier run"), std::string::npos);
    std::error_code none;
    EXPECT_EQ(std::distance(fs::directory_iterator(LogFolder(home), none), {}), 1);
  });
}

TEST(HelperProcessTest, TheLogFileReceivesStandardErrorEvenWithTheLogOff) {
  RunWithPrivateHome([](const std::string& home) {
    TestHost host;
    // Without the driver's channel the process says so on standard error and ends.
    EXPECT_EQ(RunDirectly(TAV_HELPER_PATH,
                          With(EngineSwitches(host.Name()),
                               {"--type=renderer", Switch(tav::cef::kChannelSwitch, "none")})),
              0);
    const std::string log = ReadWholeFile(LogFolder(home) + "/" + kLogName);
    EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(log.find("--tav-cef-channel=none names no open socket"), std::string::npos) << log;
  });
}

TEST(HelperProcessTest, WithoutAReadableScriptResourceARenderProcessHasNoNatives) {
  // The script resource of a copy of the executable: none, or one that is not UTF-8.
  const struct {
    const char* what;
    const char* script;  // null: no resource
  } cases[] = {
      {"no resource", nullptr},
      {"a resource that is not UTF-8", "var tav = {}; // caf\xE9\n"},
  };
  for (const auto& c : cases) {
    RunWithPrivateHome([&c](const std::string& home) {
      const std::string copy = home + "/TAVHtmlEngineHelper";
      fs::copy_file(TAV_HELPER_PATH, copy);
      if (c.script != nullptr) {
        const std::string resources = home + "/Resources/TAVHtmlEngineHelper";
        fs::create_directories(resources);
        std::ofstream(resources + "/TAVEngine_extensions.js", std::ios::binary) << c.script;
      }
      TestHost host;
      LaunchOptions options = Helper(With(EngineSwitches(host.Name()), {"--type=renderer"}));
      options.executable = copy;
      RenderProcessDriver driver(options);
      const FrameId main = driver.CreateFrame("main");
      EXPECT_EQ(Text(driver, main, "typeof tav"), "undefined") << c.what;
      EXPECT_EQ(Text(driver, main, "typeof __zemra_tav__"), "object") << c.what;
      EXPECT_EQ(driver.Finish(0), ExitStatus::Exited(0)) << c.what;
    });
  }
}

}  // namespace
