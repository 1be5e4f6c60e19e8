// The leak checker sees Objective-C objects that our code makes and drops, while what GNUstep
// sets up for itself as a program starts stays quiet: the suppressions name the runtime's
// frames, not GNUstep's library as a whole.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Ended {
  int status = -1;
  std::string output;
};

// The probe with the test's own sanitizer settings (the preset's).
Ended Probe(const char* mode) {
  Ended ended;
  FILE* pipe = popen((std::string(TAV_LEAK_PROBE " ") + mode + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return ended;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    ended.output.append(buffer, n);
  ended.status = pclose(pipe);
  return ended;
}

TEST(LeakReportTest, GnustepsOwnStartUpIsQuiet) {
  const Ended ended = Probe("clean");
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.output;
  EXPECT_EQ(ended.output.find("LeakSanitizer"), std::string::npos) << ended.output;
}

TEST(LeakReportTest, ObjectsOurCodeDropsAreReportedWithTheirFrames) {
  const Ended ended = Probe("leak");
  EXPECT_FALSE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.output;
  EXPECT_NE(ended.output.find("LeakSanitizer: detected memory leaks"), std::string::npos)
      << ended.output;
  EXPECT_NE(ended.output.find("DropObjects"), std::string::npos) << ended.output;
}

}  // namespace
