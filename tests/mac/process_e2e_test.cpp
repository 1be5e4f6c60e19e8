// Child processes from a page, end to end: the real executable as a render process starts the
// test's child program through "tav", delivers its output and its end to page functions, writes
// its input, waits for it and terminates it; and "OpenURLInDefaultBrowser" starts the system's
// opener, here a build whose opener is a program that records how it was started.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"

namespace {

using namespace std::chrono_literals;
using tav::testing::EngineSession;
using tav::testing::RunWithPrivateHome;

// Readers pause before every read, and the sanitizers slow everything down.
constexpr std::chrono::milliseconds kDelivery = 20s;

// The page's helpers: the child's path, a native's answer with its type and status, and
// functions that log what arrives as "<tag>:<JSON of the text>" or "<tag>:ended".
const char kPageHelpers[] = R"(
var child = CHILD;
function answer(result) { return typeof result + ':' + result + '/' + tav.GetLastError(); }
function start() {
  return tav.CreateProcess([child].concat(Array.prototype.slice.call(arguments)));
}
function logger(tag) { return function (text) { console.log(tag + ':' + JSON.stringify(text)); }; }
function logOut(pid, tag) { return answer(tav.SetupStdOutHandler(pid, logger(tag))); }
function logErr(pid, tag) { return answer(tav.SetupStdErrHandler(pid, logger(tag))); }
function logEnd(pid, tag) {
  return answer(tav.OnQuit(pid, function () {
    console.log(tag + ':ended with ' + arguments.length + ' arguments, then IsRunning ' +
                answer(tav.IsRunning(pid)));
  }));
}
)";

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// 'a'..'z' over and over, as the child writes it.
std::string Pattern(size_t count) {
  std::string text(count, '\0');
  for (size_t i = 0; i < count; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// Answers whether the condition came true within the limit, checking it now and then.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Entries of a /proc folder of the process.
int CountEntries(const std::string& folder) {
  DIR* stream = opendir(folder.c_str());
  if (stream == nullptr) return -1;
  int count = 0;
  while (dirent* entry = readdir(stream)) count += entry->d_name[0] != '.';
  closedir(stream);
  return count;
}

// The process's state letter from /proc ("R", "S", "Z", ...); "" when it is gone.
std::string State(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() ? text.substr(end + 2, 1) : "";
}

// The pids of the process's children, ended and unreaped ones included.
std::vector<pid_t> Children(pid_t parent) {
  std::vector<pid_t> children;
  const std::string tasks = "/proc/" + std::to_string(parent) + "/task";
  DIR* stream = opendir(tasks.c_str());
  while (dirent* task = stream != nullptr ? readdir(stream) : nullptr) {
    if (task->d_name[0] == '.') continue;
    std::ifstream list(tasks + "/" + task->d_name + "/children");
    for (pid_t pid; list >> pid;) children.push_back(pid);
  }
  if (stream != nullptr) closedir(stream);
  return children;
}

std::string Folder(pid_t pid, const char* link) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/" + link, error);
}

// The render process with the page helpers loaded.
class ProcessPage {
 public:
  explicit ProcessPage(EngineSession::Options options = EngineSession::Options())
      : engine_(options) {
    std::string helpers = kPageHelpers;
    helpers.replace(helpers.find("CHILD"), 5, Quoted(TAV_PROCESS_CHILD));
    Run(helpers);
  }

  // The render process ends as CEF ends it, with whatever it still records and runs, and exits
  // cleanly (the sanitizers' checks at exit included).
  ~ProcessPage() {
    if (::testing::Test::HasFatalFailure()) return;
    try {
      EXPECT_TRUE(engine_.Finish());
    } catch (const std::exception& failure) {
      ADD_FAILURE() << "the render process did not finish: " << failure.what();
    }
  }
  ProcessPage(const ProcessPage&) = delete;
  ProcessPage& operator=(const ProcessPage&) = delete;

  EngineSession& engine() { return engine_; }
  pid_t pid() { return engine_.driver().pid(); }

  std::string Run(const std::string& code) { return engine_.Text(code); }

  // The next line the page logs; fails the test when none comes in time.
  std::string NextLine() {
    std::optional<tav::cef::ConsoleMessage> line =
        engine_.driver().WaitForConsoleMessage(kDelivery);
    EXPECT_TRUE(line) << "the page logged nothing";
    return line ? line->text : "";
  }

  // The next `count` lines, sorted.
  std::vector<std::string> NextLines(size_t count) {
    std::vector<std::string> lines;
    while (lines.size() < count && !::testing::Test::HasFailure()) lines.push_back(NextLine());
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // Starts the child with the arguments (script expressions) and answers its pid.
  int Start(const std::string& arguments) {
    const std::string pid = Run("start(" + arguments + ")");
    EXPECT_EQ(Run("tav.GetLastError()"), "0") << arguments;
    return std::stoi(pid);
  }

 private:
  EngineSession engine_;
};

std::string JSONText(const std::string& text) {
  std::string json = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, c == '\n' ? "\\n" : "\\u%04x", c);
      json += escape;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

TEST(ProcessOutputTest, ArrivesWholeInOneDeliveryByLength) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const std::string euro = "\xE2\x82\xAC";
    const struct {
      const char* name;
      std::string arguments;
      std::string expected;
    } cases[] = {
        // A full read with nothing after it, from a child that still runs.
        {"4096 bytes", "'write', '4096', 'hold'", Pattern(4096)},
        {"8192 bytes", "'write', '8192', 'hold'", Pattern(8192)},
        {"5000 bytes", "'write', '5000', 'hold'", Pattern(5000)},
        {"NUL bytes", "'bytes', '" + Hex(std::string("a\0b\0\0c\n", 7)) + "', 'hold'",
         std::string("a\0b\0\0c\n", 7)},
        {"a character across the chunk border", "'write', '4095', '" + Hex(euro) + "', 'hold'",
         Pattern(4095) + euro},
        {"characters of every length",
         "'bytes', '" + Hex("A\xC3\xA9" + euro + "\xF0\x9F\x98\x80") + "', 'hold'",
         "A\xC3\xA9" + euro + "\xF0\x9F\x98\x80"},
        // No byte can make a character of E0 80: nothing is held back for the next read.
        {"an ending that no byte completes", "'bytes', '" + Hex("x\xE0\x80") + "', 'hold'",
         "x\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
      const int pid = page.Start(c.arguments);
      const std::string p = std::to_string(pid);
      EXPECT_EQ(page.Run("logOut(" + p + ", 'out')"), "undefined:undefined/0") << c.name;
      EXPECT_EQ(page.NextLine(), "out:" + JSONText(c.expected)) << c.name;
      // The child is still there, waiting for the end of its input.
      EXPECT_EQ(page.Run("answer(tav.IsRunning(" + p + "))"), "boolean:true/0") << c.name;
      EXPECT_EQ(page.Run("answer(tav.WaitFor(" + p + "))"), "undefined:undefined/0") << c.name;
    }
  });
}

TEST(ProcessOutputTest, StandardErrorArrivesApart) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const std::string p = std::to_string(page.Start("'streams', 'to output', 'to error', 'hold'"));
    EXPECT_EQ(page.Run("logOut(" + p + ", 'out') + ' ' + logErr(" + p + ", 'err')"),
              "undefined:undefined/0 undefined:undefined/0");
    EXPECT_EQ(page.NextLines(2),
              (std::vector<std::string>{"err:\"to error\"", "out:\"to output\""}));
    EXPECT_EQ(page.Run("answer(tav.WaitFor(" + p + "))"), "undefined:undefined/0");
  });
}

// One call, one delivery of what is there: a character that the child has only begun to write
// is left for the next delivery.
TEST(ProcessOutputTest, ACharacterCutBetweenDeliveriesArrivesWithTheNext) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const std::string p = std::to_string(page.Start("'bytes', '78e2', 'cue', '82ac79', 'hold'"));
    page.Run("logOut(" + p + ", 'first')");
    EXPECT_EQ(page.NextLine(), "first:\"x\"");
    EXPECT_EQ(page.Run("answer(tav.WriteStdIn(" + p + ", '\\n'))"), "undefined:undefined/0");
    page.Run("logOut(" + p + ", 'second')");
    EXPECT_EQ(page.NextLine(), "second:\"\xE2\x82\xACy\"");
    EXPECT_EQ(page.Run("answer(tav.WaitFor(" + p + "))"), "undefined:undefined/0");
  });
}

// The input reaches the child as written; waiting for the child ends its input, so a child that
// reads its input to the end finishes.
TEST(ProcessInputTest, IsWrittenEchoedAndEndedByWaitFor) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const int pid = page.Start("'cat'");
    const std::string p = std::to_string(pid);
    EXPECT_EQ(page.Run("answer(tav.WriteStdIn(" + p + ", 'Gr\\u00fc\\u00dfe\\n'))"),
              "undefined:undefined/0");
    page.Run("logOut(" + p + ", 'echo')");
    EXPECT_EQ(page.NextLine(),
              "echo:\"Gr\xC3\xBC\xC3\x9F"
              "e\\n\"");
    EXPECT_EQ(page.Run("answer(tav.WaitFor(" + p + "))"), "undefined:undefined/0");
    EXPECT_EQ(State(pid), "");
    EXPECT_EQ(page.Run("answer(tav.IsRunning(" + p + ")) + ' ' + answer(tav.WriteStdIn(" + p +
                       ", 'late'))"),
              "boolean:false/102 undefined:undefined/102");
  });
}

TEST(ProcessExitTest, EveryExitCallbackComesOnceAfterTheEnd) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const int pid = page.Start("'wait'");
    const std::string p = std::to_string(pid);
    EXPECT_EQ(page.Run("logEnd(" + p + ", 'A') + ' ' + logEnd(" + p + ", 'B')"),
              "undefined:undefined/0 undefined:undefined/0");
    EXPECT_EQ(page.Run("answer(tav.IsRunning(" + p + "))"), "boolean:true/0");
    page.Run("tav.WriteStdIn(" + p + ", '\\n')");
    EXPECT_EQ(
        page.NextLines(2),
        (std::vector<std::string>{"A:ended with 0 arguments, then IsRunning boolean:false/102",
                                  "B:ended with 0 arguments, then IsRunning boolean:false/102"}));
    // Reaped before the callbacks ran.
    EXPECT_EQ(State(pid), "");
    // A child that a script terminates ends as well: its callback still comes.
    const std::string q = std::to_string(page.Start("'pid'"));
    page.Run("logEnd(" + q + ", 'C'); tav.Terminate(" + q + ")");
    EXPECT_EQ(page.NextLine(), "C:ended with 0 arguments, then IsRunning boolean:false/102");
    page.Run("1");
    EXPECT_TRUE(page.engine().ConsoleLines().empty());
  });
}

TEST(ProcessControlTest, WaitForTerminateIsRunningAndTheWorkingDirectory) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const int running = page.Start("'pid'");
    const std::string r = std::to_string(running);
    EXPECT_EQ(page.Run("answer(tav.IsRunning(" + r + "))"), "boolean:true/0");
    EXPECT_EQ(page.Run("answer(tav.GetWorkingDirectory(" + r + "))"),
              "string:" + Folder(page.pid(), "cwd") + "/0");
    EXPECT_EQ(page.Run("answer(tav.Terminate(" + r + "))"), "undefined:undefined/0");
    EXPECT_EQ(page.Run("answer(tav.IsRunning(" + r + ")) + ' ' + answer(tav.Terminate(" + r +
                       ")) + ' ' + answer(tav.GetWorkingDirectory(" + r + "))"),
              "boolean:false/102 undefined:undefined/102 string:/102");
    EXPECT_TRUE(Eventually([running] { return State(running).empty(); }));

    // A child that ended by itself stays recorded until it is waited for.
    const int ended = page.Start("'args'");
    const std::string e = std::to_string(ended);
    EXPECT_TRUE(Eventually(
        [&] { return page.Run("answer(tav.IsRunning(" + e + "))") == "boolean:false/0"; }));
    EXPECT_EQ(page.Run("answer(tav.GetWorkingDirectory(" + e + "))"),
              "string:" + Folder(page.pid(), "cwd") + "/0");
    EXPECT_EQ(page.Run("answer(tav.WaitFor(" + e + ")) + ' ' + answer(tav.WaitFor(" + e + "))"),
              "undefined:undefined/0 undefined:undefined/102");
    EXPECT_EQ(page.Run("[logOut(" + e + ", 'late'), logErr(" + e + ", 'late'), logEnd(" + e +
                       ", 'late')].join(' ')"),
              "undefined:undefined/102 undefined:undefined/102 undefined:undefined/102");
  });
}

// Once a child has ended and its output has been delivered, a reader finds the end of the
// stream: it ends without a call instead of waiting for ever.
TEST(ProcessOutputTest, AReaderAtTheEndOfTheOutputEndsWithoutACall) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const std::string tasks = "/proc/" + std::to_string(page.pid()) + "/task";
    const int threads = CountEntries(tasks);
    const std::string p = std::to_string(page.Start("'args', 'x'"));
    EXPECT_TRUE(Eventually(
        [&] { return page.Run("answer(tav.IsRunning(" + p + "))") == "boolean:false/0"; }));
    page.Run("logOut(" + p + ", 'first')");
    EXPECT_EQ(page.NextLine(), "first:\"[x]\\n\"");
    EXPECT_TRUE(Eventually([&] { return CountEntries(tasks) == threads; }));
    EXPECT_EQ(page.Run("logOut(" + p + ", 'second') + ' ' + logErr(" + p + ", 'second')"),
              "undefined:undefined/0 undefined:undefined/0");
    EXPECT_TRUE(Eventually([&] { return CountEntries(tasks) == threads; }))
        << CountEntries(tasks) << " threads, " << threads << " before";
    EXPECT_TRUE(page.engine().ConsoleLines().empty());
    EXPECT_EQ(page.Run("answer(tav.WaitFor(" + p + "))"), "undefined:undefined/0");
  });
}

TEST(ProcessArgumentsTest, AreKeptAsGivenAndBadOnesAnswerTwo) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const std::string cwd = Folder(page.pid(), "cwd");
    const std::string plain = std::filesystem::temp_directory_path() / "tav-not-executable";
    std::ofstream(plain) << "#!/bin/sh\n";
    chmod(plain.c_str(), 0644);
    const std::string relative = std::filesystem::relative(TAV_PROCESS_CHILD, cwd);
    const struct {
      std::string call;
      std::string answer;  // "pid" for a launched child
    } cases[] = {
        {"tav.CreateProcess()", "number:-1/2"},
        {"tav.CreateProcess(child)", "number:-1/2"},
        {"tav.CreateProcess([])", "number:-1/2"},
        {"tav.CreateProcess([1])", "number:-1/2"},
        {"tav.CreateProcess([child, 'args', 1])", "number:-1/2"},
        {"tav.CreateProcess([child, 'args', null])", "number:-1/2"},
        {"tav.CreateProcess(['   '])", "number:-1/3"},
        {"tav.CreateProcess(['/bin/'])", "number:-1/3"},
        {"tav.CreateProcess(['/nonexistent/program'])", "number:-1/3"},
        // Never looked up on a search path.
        {"tav.CreateProcess(['true'])", "number:-1/3"},
        {"tav.CreateProcess(['/tmp'])", "number:-1/8"},
        {"tav.CreateProcess([" + Quoted(plain) + "])", "number:-1/1"},
        // Neither a path nor an argument can hold U+0000: no other program is started in place.
        {"tav.CreateProcess([child + '\\u0000x', 'args'])", "number:-1/1"},
        {"tav.CreateProcess([child, 'args', 'a\\u0000b'])", "number:-1/1"},
        {"tav.CreateProcess(['  ' + child + '\\t', 'args'])", "pid"},
        {"tav.CreateProcess([" + Quoted(relative) + ", 'args'])", "pid"},
        {"tav.SetupStdOutHandler(1)", "undefined:undefined/2"},
        {"tav.SetupStdOutHandler(1, 'f', 2)", "undefined:undefined/2"},
        {"tav.SetupStdErrHandler('1', function () {})", "undefined:undefined/2"},
        {"tav.SetupStdErrHandler(1.5, function () {})", "undefined:undefined/2"},
        {"tav.SetupStdOutHandler(-5, function () {})", "undefined:undefined/102"},
        {"tav.WriteStdIn(1, 5)", "undefined:undefined/2"},
        {"tav.WriteStdIn(-5, 'x')", "undefined:undefined/102"},
        {"tav.OnQuit(1)", "undefined:undefined/2"},
        {"tav.OnQuit(-5, function () {})", "undefined:undefined/102"},
        {"tav.GetWorkingDirectory()", "string:/2"},
        {"tav.GetWorkingDirectory(-5)", "string:/102"},
        {"tav.WaitFor('1')", "undefined:undefined/2"},
        {"tav.WaitFor(-5)", "undefined:undefined/102"},
        {"tav.IsRunning()", "boolean:false/2"},
        {"tav.IsRunning(-5)", "boolean:false/102"},
        {"tav.Terminate(1, 2)", "undefined:undefined/2"},
        {"tav.Terminate(-5)", "undefined:undefined/102"},
    };
    for (const auto& c : cases) {
      const std::string got = page.Run("answer(" + c.call + ")");
      if (c.answer != "pid") {
        EXPECT_EQ(got, c.answer) << c.call;
        continue;
      }
      EXPECT_EQ(got.rfind("number:", 0), 0u) << c.call << ": " << got;
      EXPECT_EQ(got.substr(got.size() - 2), "/0") << c.call << ": " << got;
      const std::string p = got.substr(7, got.size() - 9);
      page.Run("logOut(" + p + ", 'args')");
      EXPECT_EQ(page.NextLine(), "args:\"\\n\"") << c.call;
      page.Run("tav.WaitFor(" + p + ")");
    }
    std::filesystem::remove(plain);

    // Every argument reaches the child as it was given, empty and blank ones included.
    const std::string p = std::to_string(page.Start("'args', '', '  ', ' a ', '\\u00e9'"));
    page.Run("logOut(" + p + ", 'args')");
    EXPECT_EQ(page.NextLine(), "args:\"[][  ][ a ][\xC3\xA9]\\n\"");
    page.Run("tav.WaitFor(" + p + ")");
  });
}

// Children that write, end and are forgotten by their exit callbacks leave nothing in the render
// process: no thread, no descriptor, no unreaped child.
TEST(ProcessResourcesTest, AHundredChildrenLeaveNothingBehind) {
  RunWithPrivateHome([](const std::string&) {
    ProcessPage page;
    const pid_t engine = page.pid();
    const std::string tasks = "/proc/" + std::to_string(engine) + "/task";
    const std::string fds = "/proc/" + std::to_string(engine) + "/fd";
    page.Run(
        "var outputs = 0, ends = 0;"
        "function startOne(i) {"
        "  var pid = start('streams', 'out ' + i, 'err ' + i);"
        "  tav.SetupStdOutHandler(pid, function (text) { outputs++; });"
        "  tav.SetupStdErrHandler(pid, function (text) { outputs++; });"
        "  tav.OnQuit(pid, function () { if (++ends % 10 == 0) console.log('ends ' + ends); });"
        "  return tav.GetLastError();"
        "}");
    // The first child may start threads of the runtime's own.
    const int before = CountEntries(tasks);
    EXPECT_EQ(page.Run("startOne(0)"), "0");
    EXPECT_TRUE(Eventually([&] { return page.Run("outputs + ' ' + ends") == "2 1"; }));
    Eventually([&] { return CountEntries(tasks) <= before; }, 2s);
    const int threads = CountEntries(tasks);
    const int descriptors = CountEntries(fds);

    EXPECT_EQ(page.Run("var failed = 0; for (var i = 1; i <= 100; i++) failed += startOne(i);"
                       "failed"),
              "0");
    for (int ends = 10; ends <= 100; ends += 10) {
      EXPECT_EQ(page.NextLine(), "ends " + std::to_string(ends));
    }
    EXPECT_TRUE(Eventually([&] { return page.Run("outputs") == "202"; })) << page.Run("outputs");
    EXPECT_TRUE(Children(engine).empty());
    EXPECT_TRUE(Eventually([&] { return CountEntries(tasks) == threads; }))
        << CountEntries(tasks) << " threads, " << threads << " before";
    EXPECT_TRUE(Eventually([&] { return CountEntries(fds) == descriptors; }))
        << CountEntries(fds) << " descriptors, " << descriptors << " before";
  });
}

// A render process out of descriptors cannot make a child's pipes: the launch answers 1 and the
// page goes on; once children are forgotten, launches work again.
TEST(ProcessResourcesTest, RunningOutOfDescriptorsAnswersOne) {
  RunWithPrivateHome([](const std::string&) {
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    ProcessPage page;
    EXPECT_EQ(page.Run("var pids = [], status = 0;"
                       "while (pids.length < 500 && status == 0) {"
                       "  var pid = start('pid');"
                       "  status = tav.GetLastError();"
                       "  if (status == 0) pids.push(pid);"
                       "}"
                       "status + ' ' + (pids.length > 0) + ' ' + (pids.length < 500)"),
              "1 true true");
    EXPECT_EQ(page.Run("pids.forEach(function (pid) { tav.Terminate(pid); });"
                       "var again = start('args'); tav.WaitFor(again); answer(again > 0)"),
              "boolean:true/0");
  });
}

// The opener gets exactly the URL as its one argument and the null device as its streams.
TEST(OpenURLTest, StartsTheOpenerWithTheURLAsItsOneArgument) {
  RunWithPrivateHome([](const std::string& home) {
    const std::string record = home + "/opener-record";
    EngineSession::Options options;
    options.executable = TAV_RECORDING_OPENER_HELPER;
    options.environment["TAV_OPENER_RECORD"] = record;
    ProcessPage page(options);
    const std::string null = "/dev/null /dev/null /dev/null";
    const struct {
      std::string call;
      std::string answer;  // "pid" for a started opener
      std::string recorded;
    } cases[] = {
        {"tav.OpenURLInDefaultBrowser('https://example.com/a b?q=\"1\"&r=$(x)')", "pid",
         "1 " + null + " [https://example.com/a b?q=\"1\"&r=$(x)]"},
        {"tav.OpenURLInDefaultBrowser('file:///tmp/x.html', 'ignored')", "pid",
         "1 " + null + " [file:///tmp/x.html]"},
        {"tav.OpenURLInDefaultBrowser('')", "pid", "1 " + null + " []"},
        {"tav.OpenURLInDefaultBrowser(' -x')", "pid", "1 " + null + " [ -x]"},
        {"tav.OpenURLInDefaultBrowser('--help')", "number:-1/2", ""},
        {"tav.OpenURLInDefaultBrowser('-')", "number:-1/2", ""},
        {"tav.OpenURLInDefaultBrowser()", "undefined:undefined/2", ""},
        {"tav.OpenURLInDefaultBrowser(42)", "undefined:undefined/2", ""},
    };
    for (const auto& c : cases) {
      std::filesystem::remove(record);
      const std::string got = page.Run("answer(" + c.call + ")");
      if (c.answer == "pid") {
        ASSERT_EQ(got.rfind("number:", 0), 0u) << c.call << ": " << got;
        EXPECT_EQ(got.substr(got.size() - 2), "/0") << c.call << ": " << got;
        const std::string p = got.substr(7, got.size() - 9);
        // Recorded like any child, until a script waits for it.
        EXPECT_EQ(page.Run("answer(tav.WaitFor(" + p + "))"), "undefined:undefined/0") << c.call;
      } else {
        EXPECT_EQ(got, c.answer) << c.call;
      }
      std::ifstream in(record);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, c.recorded.empty() ? "" : c.recorded + "\n") << c.call;
    }
    // Nobody talks to the opener: it has no output to deliver and takes no input.
    EXPECT_EQ(page.Run("var opener = tav.OpenURLInDefaultBrowser('https://example.com/');"
                       "[answer(tav.SetupStdOutHandler(opener, logger('out'))),"
                       " answer(tav.WriteStdIn(opener, 'input')), answer(tav.WaitFor(opener))]"
                       ".join(' ')"),
              "undefined:undefined/0 undefined:undefined/0 undefined:undefined/0");
    page.Run("1");
    EXPECT_TRUE(page.engine().ConsoleLines().empty());
  });
}

// The table holds 1024 children, the opener's among them; the next launch answers 101 without
// looking at its path, until a child is forgotten.
TEST(OpenURLTest, TheTableHoldsAThousandAndTwentyFourChildren) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession::Options options;
    options.executable = TAV_RECORDING_OPENER_HELPER;
    ProcessPage page(options);
    const std::string fds = "/proc/" + std::to_string(page.pid()) + "/fd";
    const int descriptors = CountEntries(fds);
    page.Run("var pids = [], failed = 0;");
    for (int i = 0; i < 1024; i += 128) {
      EXPECT_EQ(page.Run("for (var i = 0; i < 128; i++) {"
                         "  pids.push(tav.OpenURLInDefaultBrowser('https://example.com/' + i));"
                         "  failed += tav.GetLastError() != 0;"
                         "}"
                         "failed + ' ' + pids.length"),
                "0 " + std::to_string(i + 128));
    }
    EXPECT_EQ(page.Run("answer(tav.OpenURLInDefaultBrowser('https://example.com/more'))"),
              "number:-1/101");
    EXPECT_EQ(page.Run("answer(tav.CreateProcess(['/nonexistent']))"), "number:-1/101");
    EXPECT_EQ(page.Run("answer(tav.CreateProcess([1]))"), "number:-1/2");
    EXPECT_EQ(page.Run("answer(tav.WaitFor(pids.pop()))"), "undefined:undefined/0");
    EXPECT_EQ(page.Run("var two = [start('args'), tav.GetLastError(), start('args'), "
                       "tav.GetLastError()]; two[1] + ' ' + two[3]"),
              "0 101");
    EXPECT_EQ(page.Run("answer(tav.WaitFor(two[0]))"), "undefined:undefined/0");
    // Openers hold no descriptors of the render process.
    EXPECT_EQ(CountEntries(fds), descriptors);
  });
}

}  // namespace
