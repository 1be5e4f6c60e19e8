// scripts/dev.sh as a newcomer meets it: its help, a command it does not know, and the demo's
// build, whose output goes to a file so that the terminal shows the transcript.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A status of -1 means there is no exit code to report: popen failed, or the shell was ended by a
// signal.
struct ShellRun {
  int status = -1;
  std::string output;  // standard output and error, as the terminal shows them
};

ShellRun Shell(const std::string& command) {
  ShellRun run;
  // popen hands over standard output only, so the redirection folds standard error into it. It is
  // appended to the end of the text, so in a list of commands it would cover just the last one.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Reading to the end before pclose keeps a talkative command from blocking on a full pipe.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code; a script that ends with "exit 2" comes out here
  // as 2.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

TEST(DevShTest, HelpExitsZeroAndNamesEveryCommand) {
  for (const char* help : {"help", "--help", "-h"}) {
    // TAV_DEV_SH must be a string literal for this joining to compile, and the shell splits the
    // path if it holds a space.
    const ShellRun run = Shell(std::string("bash " TAV_DEV_SH " ") + help);
    EXPECT_EQ(run.status, 0) << help << ": " << run.output;
    for (const char* command : {"dev.sh demo", "dev.sh test", "dev.sh build", "dev.sh setup"}) {
      EXPECT_NE(run.output.find(command), std::string::npos) << help << ": " << run.output;
    }
  }
}

TEST(DevShTest, AnUnknownCommandIsNamed) {
  const ShellRun run = Shell("bash " TAV_DEV_SH " frobnicate");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("dev.sh: unknown command 'frobnicate'"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("dev.sh demo"), std::string::npos) << "no usage after it";
  // Giving no command at all is a usage error as well.
  EXPECT_EQ(Shell("bash " TAV_DEV_SH).status, 2);
}

// A copy of the script in a tree of its own, with a cmake that says a lot and a setup that
// installs nothing.
class DevShDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // real directory name.
    std::string pattern = (fs::temp_directory_path() / "tav-dev-sh-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    top_ = pattern;
    fs::create_directories(top_ / "scripts");
    fs::copy_file(TAV_DEV_SH, top_ / "scripts/dev.sh");
    Write(top_ / "scripts/setup.sh", "exit 0\n");
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload doesn't throw, so a failed cleanup doesn't fail the test.
    fs::remove_all(top_, ignored);
  }

  static void Write(const fs::path& path, const std::string& text, bool executable = false) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is run.
    std::ofstream(path) << text;
    if (executable) chmod(path.c_str(), 0755);
  }

  // A cmake that writes 200 lines and answers |status|.
  ShellRun Demo(int status) {
    Write(top_ / "cmake",
          "for i in $(seq 1 200); do echo \"build noise $i\"; done\nexit " +
              std::to_string(status) + "\n",
          true);
    // The assignment before bash sets TAV_CMAKE for that one run only.
    return Shell("TAV_CMAKE=" + (top_ / "cmake").string() + " bash " +
                 (top_ / "scripts/dev.sh").string() + " demo");
  }

  fs::path top_;
};

TEST_F(DevShDemoTest, AFailedBuildShowsASummaryAndKeepsItsWholeOutputInAFile) {
  const ShellRun run = Demo(1);
  EXPECT_NE(run.status, 0);
  const std::string log = (top_ / "build/demo-build.log").string();
  EXPECT_NE(run.output.find("dev.sh: the build failed; its whole output is in " + log),
            std::string::npos)
      << run.output;
  // Each line of noise holds the phrase once, so the count is a number of lines: up to 30 may be
  // shown, while the log must have all 200.
  EXPECT_LE(Count(run.output, "build noise"), 30) << run.output;
  std::ifstream file(log);
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(Count(written.str(), "build noise"), 200);
}

TEST_F(DevShDemoTest, ABuildThatWorksLeavesTheTerminalToTheDemo) {
  fs::create_directories(top_ / "build/default/examples");
  Write(top_ / "build/default/examples/tav_demo", "#!/bin/sh\necho 'the transcript'\n", true);
  const ShellRun run = Demo(0);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Count(run.output, "build noise"), 0) << run.output;
  EXPECT_NE(run.output.find("the transcript"), std::string::npos) << run.output;
}

}  // namespace
