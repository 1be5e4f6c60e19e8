// The real executable as a render process, end to end: the test host, the executable launched
// through the browser-side driver against it, and a main frame with the page library loaded.
// For tests of the bridge object's functions:
//
//   TEST(MyCommandTest, ReachesTheHost) {
//     tav::testing::RunWithPrivateHome([](const std::string&) {  // the executable writes a log
//       tav::testing::EngineSession engine;
//       engine.host().AnswerText("getHostEnvironment", "{}");
//       EXPECT_EQ(engine.Text("__zemra_tav__.getHostEnvironment()"), "{}");
//       EXPECT_TRUE(engine.host().WaitForMessage("getHostEnvironment", engine.kWait));
//     });
//   }
//
// The target defines TAV_HELPER_PATH (the executable) and TAV_PAGE_LIBRARY_PATH (the page
// library script); tav_add_engine_test in tests/mac/CMakeLists.txt does both.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/read_whole_file.h"
#include "fixtures/test_host/TestHost.h"
#include "tav_cef/RenderProcessDriver.h"

namespace tav::testing {

// A 36-character callback id: lowercase hexadecimal in groups of 8-4-4-4-12.
inline bool IsCallbackId(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Each host message as "selector [arguments as JSON]", for tables of expected messages.
inline std::vector<std::string> Described(const std::vector<Record>& records) {
  std::vector<std::string> described;
  for (const Record& record : records) {
    described.push_back(record.Selector() + " " + record.ArgsJSON());
  }
  return described;
}

class EngineSession {
 public:
  static constexpr std::chrono::milliseconds kWait{5000};

  struct Options {
    // Appended to the engine's switches ("--params_loglevel=4", ...).
    std::vector<std::string> switches;
    // Connect to a host that is not there: every host call is skipped.
    bool withoutHost = false;
    // The longest the driver waits for an answer (texts of tens of MiB take a while under the
    // sanitizers).
    std::chrono::milliseconds timeout{10000};
    // Another build of the executable; empty: TAV_HELPER_PATH.
    std::string executable;
    // Added to the executable's environment.
    std::map<std::string, std::string> environment;

    static Options WithoutHost() {
      Options options;
      options.withoutHost = true;
      return options;
    }
  };

  EngineSession() : EngineSession(Options()) {}
  explicit EngineSession(const Options& options)
      : driver_(Launch(host_, options)), main_(driver_.CreateFrame("main")) {
    LoadPageLibrary(main_);
  }

  TestHost& host() { return host_; }
  tav::cef::RenderProcessDriver& driver() { return driver_; }
  tav::cef::FrameId main() const { return main_; }

  // A child frame of the main frame with the page library loaded.
  tav::cef::FrameId CreateFrame(const std::string& name) {
    const tav::cef::FrameId frame = driver_.CreateFrame(name, main_);
    LoadPageLibrary(frame);
    return frame;
  }

  tav::cef::ScriptResult Eval(const std::string& code, tav::cef::FrameId frame = 0) {
    return driver_.Eval(frame != 0 ? frame : main_, code);
  }
  // The script's value as text; a script that throws fails the test.
  std::string Text(const std::string& code, tav::cef::FrameId frame = 0) {
    const tav::cef::ScriptResult result = Eval(code, frame);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  // Delivers a message from the browser process; answers whether it was handled.
  bool Deliver(const std::string& name, std::vector<tav::cef::MessageValue> args = {},
               cef_process_id_t source = PID_BROWSER) {
    return driver_.DeliverProcessMessage({name, std::move(args)}, source);
  }
  bool CallJavaScript(const std::string& callbackId, const std::string& result,
                      cef_process_id_t source = PID_BROWSER) {
    return Deliver("CallJavaScript", {callbackId, result}, source);
  }
  // The console lines the page wrote so far; after a delivery or a script has been answered,
  // everything it logged is here.
  std::vector<std::string> ConsoleLines() {
    std::vector<std::string> lines;
    for (const tav::cef::ConsoleMessage& message : driver_.TakeConsoleMessages()) {
      lines.push_back(message.text);
    }
    return lines;
  }

  // The first host message with the selector; fails the test when none comes.
  Record HostMessage(const std::string& selector) {
    std::optional<Record> record = host_.WaitForMessage(selector, kWait);
    EXPECT_TRUE(record) << "the host never received " << selector;
    return record ? *record : Record(selector, rapidjson::Value(rapidjson::kArrayType));
  }

  // The expression's value with its type: "string:x", "boolean:true", "undefined:undefined".
  std::string TypedText(const std::string& expression, tav::cef::FrameId frame = 0) {
    return Text("(function (v) { return typeof v + ':' + v; })(" + expression + ")", frame);
  }

  // Every host message (but the root-object fetch) that arrived before a marker call made now from
  // the main frame: the host receives in order, so whatever a script call made earlier sent is
  // there, with no fixed wait. Clears the records; leaves the marker's pending "evalScript"
  // record in the main frame's context.
  std::vector<Record> HostMessagesSoFar() {
    const std::string marker = "marker-" + std::to_string(++markers_);
    const std::string selector = "evalScript:internalID:";
    EXPECT_TRUE(Eval("__zemra_tav__.evalScript('" + marker + "', function () {})").ok);
    for (;;) {
      const std::vector<Record> records = host_.Records();
      size_t evals = 0;
      for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].Selector() != selector) continue;
        if (records[i].Text(0) == marker) {
          host_.ClearRecords();
          std::vector<Record> before;
          for (size_t k = 0; k < i; ++k) {
            if (records[k].Selector() != "rootProxy") before.push_back(records[k]);
          }
          return before;
        }
        ++evals;
      }
      if (host_.WaitForMessages(selector, evals + 1, kWait).size() <= evals) {
        ADD_FAILURE() << "the marker call never reached the host";
        return records;
      }
    }
  }

  // Ends the render process with exit code 0; answers whether it ended so.
  bool Finish() { return driver_.Finish(0) == tav::cef::ExitStatus::Exited(0); }

 private:
  static tav::cef::LaunchOptions Launch(TestHost& host, const Options& options) {
    const std::string serverId =
        options.withoutHost ? "tav-nobody-" + std::to_string(getpid()) : host.Name();
    tav::cef::LaunchOptions launch;
    launch.executable = options.executable.empty() ? TAV_HELPER_PATH : options.executable;
    launch.environment = options.environment;
    launch.arguments = {"--type=renderer",
                        tav::cef::Switch("params_serverid", serverId),
                        tav::cef::Switch("params_clientid", "client-" + std::to_string(getpid())),
                        tav::cef::Switch("params_extensionid", "ext"),
                        tav::cef::Switch("params_tdid", "A"),
                        tav::cef::Switch("params_tdversion", "1.0")};
    launch.arguments.insert(launch.arguments.end(), options.switches.begin(),
                            options.switches.end());
    launch.timeout = options.timeout;
    return launch;
  }

  void LoadPageLibrary(tav::cef::FrameId frame) {
    const tav::cef::ScriptResult loaded =
        driver_.Eval(frame, ReadWholeFile(TAV_PAGE_LIBRARY_PATH), "tav_library.js");
    EXPECT_TRUE(loaded.ok) << loaded;
  }

  TestHost host_;
  tav::cef::RenderProcessDriver driver_;
  tav::cef::FrameId main_;
  int markers_ = 0;
};

}  // namespace tav::testing
