// The road of one request, shown end to end: a host application (the test host, with plausible
// answers), the real sub-process executable started as a render process by the browser-side
// driver, and a small extension page of our own (examples/extension/). The demo plays the browser
// process: it runs the page's steps, delivers the host's answers and events back to the page as
// "CallJavaScript" messages, moves the focus, and prints what each side saw.
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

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

std::string Quoted(const std::string& text) {
  std::ostringstream out;
  out << MessageValue(text);
  return out.str();
}

// The transcript: who said it, then what.
void Say(const char* who, const std::string& what) {
  std::printf("  %-8s %s\n", who, what.c_str());
  std::fflush(stdout);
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

  // Runs a step of the page and prints what the page logged.
  void Page(const std::string& code) {
    Say("page", "> " + code);
    const tav::cef::ScriptResult result = driver_.Eval(frame_, code);
    if (!result.ok) throw std::runtime_error(code + ": " + result.exception);
    PageLines();
  }

  // Waits for the host message the page's call caused, prints it and every one before it.
  Record Host(const std::string& selector) {
    if (!host_.WaitForMessage(selector, kWait)) {
      throw std::runtime_error("the host never received " + selector);
    }
    std::optional<Record> found;
    for (const Record& record : host_.Records()) {
      if (record.Selector() == "rootProxy") continue;
      Say("host", "< " + record.Selector() + " " + record.ArgsJSON());
      if (!found && record.Selector() == selector) found = record;
    }
    host_.ClearRecords();
    return *found;
  }

  // Delivers a message as the browser process (or as another process, which the engine does not
  // listen to) and prints what the page did with it.
  void Browser(const std::string& name, const std::vector<MessageValue>& args,
               cef_process_id_t source = PID_BROWSER) {
    std::ostringstream line;
    line << "> " << ProcessMessage{name, args};
    if (source != PID_BROWSER) line << " from a render process";
    const bool handled = driver_.DeliverProcessMessage({name, args}, source);
    Say("browser", line.str() + (handled ? "  (handled)" : "  (not handled)"));
    if (PageLines() == 0) Say("page", "(no call)");
  }

  // Moves the focus to the element (or clears it) as a click would, and prints what the browser
  // process and the host were told.
  void Focus(const std::string& elementId) {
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
    for (const ProcessMessage& message : sent) {
      std::ostringstream line;
      line << "< " << message;
      Say("browser", line.str());
    }
    if (sent.empty()) Say("browser", "(no message: neither focus is a text field or a select)");
    Host("onFocusedNodeChange:attributesMap:");
  }

  // Waits for the page to log that many more lines (what arrives later from other threads) and
  // prints them.
  void AwaitPage(int count) {
    for (int i = 0; i < count; ++i) {
      const std::optional<tav::cef::ConsoleMessage> line = driver_.WaitForConsoleMessage(kWait);
      if (!line) throw std::runtime_error("the page logged nothing more");
      Say("page", line->text);
    }
  }

  void Release() {
    Say("browser", "> releases the page's script context");
    driver_.ReleaseContext(frame_);
    for (const ProcessMessage& message : driver_.TakeProcessMessages()) {
      std::ostringstream line;
      line << "< " << message;
      Say("browser", line.str());
    }
  }

 private:
  size_t PageLines() {
    const std::vector<tav::cef::ConsoleMessage> lines = driver_.TakeConsoleMessages();
    for (const tav::cef::ConsoleMessage& line : lines) Say("page", line.text);
    return lines.size();
  }

  TestHost& host_;
  RenderProcessDriver& driver_;
  FrameId frame_ = tav::cef::kNoFrame;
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

void Heading(const char* text) { std::printf("\n%s\n", text); }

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
                       Switch("params_loglevel", "3")};
  RenderProcessDriver driver(options);
  std::printf("The road of one request\n");
  std::printf("  host     %s (pid %d)\n", host.Name().c_str(), static_cast<int>(host.Pid()));
  std::printf("  engine   %s (pid %d) as a render process\n", TAV_HELPER_PATH,
              static_cast<int>(driver.pid()));

  Demo demo(host, driver);
  Heading("1. The extension page loads, with its page library");
  demo.Load(TAV_DEMO_EXTENSION_DIR);

  Heading("2. The page has the host evaluate a script; the answer comes back once");
  demo.Page("demo.askHost('app.activeDocument.name')");
  const std::string evalId = demo.Host("evalScript:internalID:").Text(1);
  demo.Browser("CallJavaScript", {evalId, "Untitled-1"});
  demo.Browser("CallJavaScript", {evalId, "a second answer"});

  Heading("3. The page listens for a host event; events arrive parsed, their data decoded");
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

  Heading("4. The page announces an event of its own to the host");
  demo.Page("demo.announce('com.example.pageReady', {greeting: 'Gr\\u00fc\\u00df Gott'})");
  const Record announced = demo.Host("dispatchEvent:");
  const std::vector<std::string> fields = announced.Texts(0);
  if (fields.size() == 2) {
    Say("host", "  reads the fields by position: type " + Quoted(fields[0]) + ", data " +
                    Quoted(fields[1]) + " (Base64 of the JSON text)");
  }

  Heading("5. The page stops listening; a later event finds nobody");
  demo.Page(std::string("demo.stopListening('") + kDocumentChanged + "')");
  demo.Host("removeEventListener:eventListener:");
  demo.Browser("CallJavaScript", {listenerId, "{\"type\":\"late\"}"});

  Heading("6. Calls with wrong arguments answer false and reach nobody (no host line below)");
  demo.Page("demo.misuse()");

  Heading("7. The page signs in through the host's sign-in service");
  demo.Page("demo.signIn('com.example.demo.client', 'not-a-real-secret', 'user-guid-1')");
  demo.Host(kFetchAccessToken);
  host.AnswerNumber(kFetchAccessToken, 3);
  Say("host", "(refuses the next token request with status 3)");
  demo.Page("demo.signIn('com.example.demo.client', 'not-a-real-secret', 'user-guid-1')");
  demo.Host(kFetchAccessToken);

  Heading("8. The focus moves through a form; the host hears of every change");
  demo.Page("demo.buildForm()");
  for (const char* element : {"name", "note", "send", "help", ""}) demo.Focus(element);

  Heading("9. The page runs a small command; its output and its end arrive in the page");
  demo.Page("demo.runCommand('/bin/echo', ['Hello from', 'a child process'])");
  demo.AwaitPage(2);

  Heading("10. The page keeps a note in a temporary folder through the native extension");
  const TemporaryFolder folder;
  Say("demo", "(the page's folder: " + folder.path + ")");
  demo.Page("demo.keepNote(" + Quoted(folder.path) + ", 'Gr\\u00fc\\u00df Gott')");

  Heading("11. A request still waits when the page goes away: the browser process is told");
  demo.Page("demo.askHost('app.quit()')");
  const std::string pendingId = demo.Host("evalScript:internalID:").Text(1);
  demo.Release();
  demo.Browser("CallJavaScript", {pendingId, "too late"});

  const tav::cef::ExitStatus status = driver.Finish(0);
  std::ostringstream ended;
  ended << status;
  std::printf("\nThe render process ended: %s\n", ended.str().c_str());
  const struct passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr) {
    std::printf("Its log: %s/Library/Logs/QORL/TAVHtmlEngine8-demo-1.0-%s-renderer.log\n",
                user->pw_dir, kExtensionId);
  }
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
