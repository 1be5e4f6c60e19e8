// A tour of the sub-process executable, end to end: a host application (the test host, with
// plausible answers), the real executable started as a render process by the browser-side
// driver, and a small extension page of our own (examples/extension/). The demo plays the browser
// process: it runs the page's steps, delivers the host's answers and events back to the page as
// "CallJavaScript" messages, moves the focus, and prints what each side saw, in the order it
// happened.
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/one_line_base64.h"
#include "fixtures/test_host/TestHost.h"
#include "tav_cef/RenderProcessDriver.h"

namespace {

using namespace std::chrono_literals;
using tav::cef::FrameId;
using tav::cef::MessageValue;
using tav::cef::ProcessMessage;
using tav::cef::RenderProcessDriver;
using tav::cef::Switch;
using tav::testing::OneLineBase64;
using tav::testing::Record;
using tav::testing::TestHost;

constexpr auto kWait = 5s;
const char kExtensionId[] = "com.example.demo";
const char kDocumentChanged[] = "com.example.documentChanged";
const char kFetchAccessToken[] =
    "yroFetchAccessToken:clientId:clientSecret:userAccountGuid:serviceAccountGuid:scope:";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The transcript: who said it, then what.
void Say(const char* who, const std::string& what) {
  std::printf("  %-8s %s\n", who, what.c_str());
  std::fflush(stdout);
}

// What a focus-state word of "ImportantNodeGainedFocus" and "ImportantNodeLostFocus" says.
std::string FocusWord(int word) {
  if (word == 0x10000) return "a select element";
  if (word == 0x20000) return "a text-editing element";
  if (word == 0x20002) return "a text-editing element that is read-only";
  if (word == 1) return "a disabled element";
  if (word == 0) return "nothing that takes typing";
  return "?";
}

// A message the browser process received, with its focus-state word spelt out.
std::string Described(const ProcessMessage& message) {
  std::ostringstream line;
  line << "< " << message;
  if ((message.name == "ImportantNodeGainedFocus" || message.name == "ImportantNodeLostFocus") &&
      message.args.size() == 1) {
    line << "  (" << message.args[0].AsInt() << ": " << FocusWord(message.args[0].AsInt()) << ")";
  }
  return line.str();
}

class Demo {
 public:
  Demo(TestHost& host, RenderProcessDriver& driver) : host_(host), driver_(driver) {}

  void Load(const std::string& folder) {
    frame_ = driver_.CreateFrame("main", tav::cef::kNoFrame, "file://" + folder + "/index.html");
    for (const char* script : {"tav_library.js", "main.js"}) {
      const tav::cef::ScriptResult loaded =
          driver_.Eval(frame_, ReadFile(folder + "/" + script), script);
      if (!loaded.ok) throw std::runtime_error(std::string(script) + ": " + loaded.exception);
      Say("page", std::string("loaded ") + script);
    }
  }

  // Runs a step of the page. What the page logs and what the host received are printed
  // together, in the order they happened, once the host's side is in (Host) or the step is over
  // (Flush).
  void Page(const std::string& code) {
    Flush();
    Say("page", "> " + code);
    const tav::cef::ScriptResult result = driver_.Eval(frame_, code);
    if (!result.ok) throw std::runtime_error(code + ": " + result.exception);
    Collect();
  }

  // Waits for the host message the page's call caused, then prints it and everything before it.
  Record Host(const std::string& selector) {
    if (!host_.WaitForMessage(selector, kWait)) {
      throw std::runtime_error("the host never received " + selector);
    }
    std::optional<Record> found;
    for (const Record& record : host_.Records()) {
      if (!found && record.Selector() == selector) found = record;
    }
    Flush();
    return *found;
  }

  // Prints what the page logged and the host received so far, in the order it happened.
  void Flush() {
    Collect();
    for (const Record& record : host_.Records()) {
      if (record.Selector() == "rootProxy") continue;
      lines_.push_back({record.At(), "host", "< " + record.Selector() + " " + record.ArgsJSON()});
    }
    host_.ClearRecords();
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const Line& a, const Line& b) { return a.at < b.at; });
    for (const Line& line : lines_) Say(line.who, line.text);
    lines_.clear();
  }

  // Delivers a message as the browser process (or as another process, which the engine does not
  // listen to) and prints what became of it.
  void Browser(const std::string& name, const std::vector<MessageValue>& args,
               cef_process_id_t source = PID_BROWSER) {
    Flush();
    std::ostringstream line;
    line << "> " << ProcessMessage{name, args};
    if (source != PID_BROWSER) line << " from a render process";
    Say("browser", line.str());
    const bool handled = driver_.DeliverProcessMessage({name, args}, source);
    const std::vector<tav::cef::ConsoleMessage> ran = driver_.TakeConsoleMessages();
    if (!handled) {
      Say("engine", "did not handle it: only the browser process is listened to");
    } else if (ran.empty()) {
      Say("engine", "handled it, but no callback waits for that id: nothing ran");
    } else {
      Say("engine", "handled it: the callback ran");
    }
    for (const tav::cef::ConsoleMessage& page : ran) Say("page", page.text);
  }

  // Moves the focus to the element (or clears it) as element.focus() would, and prints what the
  // browser process and the host were told.
  void Focus(const std::string& elementId) {
    Flush();
    if (elementId.empty()) {
      Say("browser", "> clears the focus");
      driver_.ClearFocus();
    } else {
      Say("browser", "> moves the focus to #" + elementId);
      if (!driver_.Focus(frame_, elementId)) {
        Say("page", "(#" + elementId + " cannot take the focus: it stays where it was)");
        return;
      }
    }
    const std::vector<ProcessMessage> sent = driver_.TakeProcessMessages();
    for (const ProcessMessage& message : sent) Say("browser", Described(message));
    if (sent.empty()) Say("browser", "(no message: neither focus is a text field or a select)");
    Host("onFocusedNodeChange:attributesMap:");
  }

  // Waits for the page to log that many more lines (what arrives later from other threads) and
  // prints them.
  void AwaitPage(int count) {
    Flush();
    for (int i = 0; i < count; ++i) {
      const std::optional<tav::cef::ConsoleMessage> line = driver_.WaitForConsoleMessage(kWait);
      if (!line) throw std::runtime_error("the page logged nothing more");
      Say("page", line->text);
    }
  }

  void Release() {
    Flush();
    Say("browser", "> releases the page's script context");
    driver_.ReleaseContext(frame_);
    for (const ProcessMessage& message : driver_.TakeProcessMessages()) {
      Say("browser", Described(message));
    }
  }

 private:
  struct Line {
    int64_t at;
    const char* who;
    std::string text;
  };

  // The page's lines so far, for the next Flush.
  void Collect() {
    for (const tav::cef::ConsoleMessage& line : driver_.TakeConsoleMessages()) {
      lines_.push_back({line.at, "page", line.text});
    }
  }

  TestHost& host_;
  RenderProcessDriver& driver_;
  FrameId frame_ = tav::cef::kNoFrame;
  std::vector<Line> lines_;
};

// A folder of the demo's own, removed with what the page put in it.
struct TemporaryFolder {
  TemporaryFolder() : path(std::filesystem::temp_directory_path() / "tav-demo-XXXXXX") {
    if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a folder");
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

void Heading(Demo& demo, const char* text) {
  demo.Flush();
  std::printf("\n%s\n", text);
}

// The log file of the render process, with what the run wrote into it.
void ShowLog() {
  const struct passwd* user = getpwuid(getuid());
  if (user == nullptr || user->pw_dir == nullptr) return;
  const std::string path = std::string(user->pw_dir) +
                           "/Library/Logs/QORL/TAVHtmlEngine8-demo-1.0-" + kExtensionId +
                           "-renderer.log";
  std::string log;
  try {
    log = ReadFile(path);
  } catch (const std::exception&) {
  }
  if (log.compare(0, 3, "\xEF\xBB\xBF") == 0) log.erase(0, 3);
  std::printf("Its log (warnings and errors): %s\n", path.c_str());
  std::istringstream lines(log);
  bool any = false;
  for (std::string line; std::getline(lines, line);) {
    std::printf("  %s\n", line.c_str());
    any = true;
  }
  if (!any) std::printf("  (empty)\n");
}

int Run() {
  TestHost host;
  host.AnswerBool("addEventListener:eventListener:", true);
  host.AnswerBool("removeEventListener:eventListener:", true);
  host.AnswerBool("dispatchEvent:", true);
  host.AnswerText("yroConnect", "{\"service\":\"connected\"}");
  host.AnswerNumber(kFetchAccessToken, 0);

  tav::cef::LaunchOptions options;
  options.executable = TAV_HELPER_PATH;
  options.arguments = {"--type=renderer",
                       Switch("params_serverid", host.Name()),
                       Switch("params_clientid", "demo-" + std::to_string(getpid())),
                       Switch("params_extensionid", kExtensionId),
                       Switch("params_tdid", "demo"),
                       Switch("params_tdversion", "1.0"),
                       Switch("params_loglevel", "2")};
  RenderProcessDriver driver(options);
  std::printf("A tour of the sub-process executable: an extension page, its host, its browser\n");
  std::printf("  host     %s (pid %d): the test host, standing in for the host application\n",
              host.Name().c_str(), static_cast<int>(host.Pid()));
  std::printf("  engine   %s (pid %d), started as a render process\n", TAV_HELPER_PATH,
              static_cast<int>(driver.pid()));
  std::printf("  browser  this demo, playing the browser process\n");
  std::printf("  page     what the extension page's scripts log\n");
  std::printf(
      "\"> \" is what a side does, \"< \" what it receives; texts are quoted as in JSON.\n");

  Demo demo(host, driver);
  Heading(demo, "1. The extension page loads, with its page library");
  demo.Load(TAV_DEMO_EXTENSION_DIR);

  Heading(demo, "2. The page has the host evaluate a script; the answer comes back once");
  demo.Page("demo.askHost('app.activeDocument.name')");
  const std::string evalId = demo.Host("evalScript:internalID:").Text(1);
  demo.Browser("CallJavaScript", {evalId, "Untitled-1"});
  demo.Browser("CallJavaScript", {evalId, "a second answer"});

  Heading(demo, "3. The page listens for a host event; events arrive parsed, their data decoded");
  demo.Page(std::string("demo.listen('") + kDocumentChanged + "')");
  const std::string listenerId = demo.Host("addEventListener:eventListener:").Text(1);
  const std::string changed =
      "{\"name\":\"Gr\xC3\xBC\xC3\x9F"
      "e.txt\",\"saved\":true}";
  demo.Browser("CallJavaScript",
               {listenerId, std::string("{\"type\":\"") + kDocumentChanged + "\",\"data\":\"" +
                                OneLineBase64(changed) + "\"}"});
  demo.Browser("CallJavaScript",
               {listenerId, std::string("{\"type\":\"") + kDocumentChanged +
                                "\",\"data\":\"<data><payload>ready</payload></data>\"}"});
  demo.Browser("CallJavaScript", {listenerId, "not JSON at all"});
  demo.Browser("CallJavaScript", {listenerId, "{\"type\":\"forged\"}"}, PID_RENDERER);

  Heading(demo, "4. The page announces an event of its own to the host");
  demo.Page("demo.announce('com.example.pageReady', {greeting: 'Gr\\u00fc\\u00df Gott'})");
  const Record announced = demo.Host("dispatchEvent:");
  const std::vector<std::string> fields = announced.Texts(0);
  if (fields.size() == 2) {
    Say("host", "  reads the fields by position: type " + tav::cef::Quoted(fields[0]) + ", data " +
                    tav::cef::Quoted(fields[1]) + " (Base64 of the JSON text)");
  }

  Heading(demo, "5. The page stops listening; a later event finds nobody");
  demo.Page(std::string("demo.stopListening('") + kDocumentChanged + "')");
  demo.Host("removeEventListener:eventListener:");
  demo.Browser("CallJavaScript", {listenerId, "{\"type\":\"late\"}"});

  Heading(demo, "6. Calls with wrong arguments answer false and reach nobody (no host line below)");
  demo.Page("demo.misuse()");

  Heading(demo, "7. The host fails a call: the page gets the preset answer, the log the failure");
  host.Raise("getHostEnvironment", "NSGenericException", "the host is busy");
  Say("host", "(raises on getHostEnvironment from now on)");
  demo.Page("demo.hostEnvironment()");
  demo.Host("getHostEnvironment");

  Heading(demo, "8. The page signs in through the host's sign-in service");
  demo.Page("demo.signIn('com.example.demo.client', 'not-a-real-secret', 'user-guid-1')");
  demo.Host(kFetchAccessToken);
  host.AnswerNumber(kFetchAccessToken, 3);
  Say("host", "(refuses the next token request with status 3)");
  demo.Page("demo.signIn('com.example.demo.client', 'not-a-real-secret', 'user-guid-1')");
  demo.Host(kFetchAccessToken);

  Heading(demo, "9. The focus moves through a form; the host hears of every change");
  demo.Page("demo.buildForm()");
  for (const char* element : {"name", "note", "send", "help", ""}) demo.Focus(element);

  Heading(demo, "10. The page runs a small command; its output and its end arrive in the page");
  demo.Page("demo.runCommand('/bin/echo', ['Hello from', 'a child process'])");
  demo.AwaitPage(2);

  Heading(demo, "11. The page keeps a note in a temporary folder through the native extension");
  const TemporaryFolder folder;
  Say("demo", "(the page's folder: " + folder.path + ")");
  demo.Page("demo.keepNote(" + tav::cef::Quoted(folder.path) + ", 'Gr\\u00fc\\u00df Gott')");

  Heading(demo, "12. A request still waits when the page goes away: the browser process is told");
  demo.Page("demo.askHost('app.quit()')");
  const std::string pendingId = demo.Host("evalScript:internalID:").Text(1);
  demo.Release();
  demo.Browser("CallJavaScript", {pendingId, "too late"});

  demo.Flush();
  const tav::cef::ExitStatus status = driver.Finish(0);
  std::ostringstream ended;
  ended << status;
  std::printf("\nThe render process ended: %s\n", ended.str().c_str());
  ShowLog();
  return status == tav::cef::ExitStatus::Exited(0) ? 0 : 1;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tav_demo: %s\n", failure.what());
    return 1;
  }
}
