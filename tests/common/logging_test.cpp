// The render process's log file: its name and folder, the levels, and the set-up with both
// standard streams appended, each set-up in a forked child with a private home folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/private_home.h"
#include "common/read_whole_file.h"
#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/logging_utils.h"
#include "foundation/util/KTLog.h"

namespace {

using ktfoundation::util::IKTLog;
using ktfoundation::util::KTLog;
using tav::testing::ReadWholeFile;
using tav::testing::RunWithPrivateHome;

namespace fs = std::filesystem;

// Whether the descriptor is the null device.
bool IsNullDevice(int fd) {
  // Compares the device number, not a path or inode, so a descriptor opened through another node
  // for the same device still counts. A failed fstat or stat answers false.
  struct stat device = {}, null = {};
  return fstat(fd, &device) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(device.st_mode) &&
         device.st_rdev == null.st_rdev;
}

// The test's own standard streams, kept while the set-up reopens them, so that what the test
// reports is seen.
class SavedStreams {
 public:
  SavedStreams() : out_(dup(STDOUT_FILENO)), err_(dup(STDERR_FILENO)) {}
  // Covers the early return of a failed ASSERT between the set-up and the explicit Restore.
  ~SavedStreams() { Restore(); }
  void Restore() {
    // A negative out_ marks the streams as already given back, so the destructor's call after an
    // explicit Restore does nothing.
    if (out_ < 0) return;
    // Text still buffered in stdio must leave while descriptors 1 and 2 point at the log; after
    // the dup2 calls it would land in the test's own output.
    std::fflush(nullptr);
    dup2(out_, STDOUT_FILENO);
    dup2(err_, STDERR_FILENO);
    close(out_);
    close(err_);
    out_ = err_ = -1;
  }

 private:
  int out_, err_;
};

TEST(LogLevelTest, SwitchValuesSelectLevels) {
  // Values outside 0 to 6 turn logging off, as 0 does: 7 and -1 both give kOff and 99. The CEF
  // side has nothing finer than 1, so 4, 5 and 6 share it.
  const struct {
    int value;
    IKTLog::Level level;
    int cef;
  } cases[] = {
      {0, IKTLog::kOff, 99},       {1, IKTLog::kError, 4},      {2, IKTLog::kWarn, 3},
      {3, IKTLog::kInfo, 2},       {4, IKTLog::kDebug, 1},      {5, IKTLog::kTrace, 1},
      {6, IKTLog::kAll, 1},        {7, IKTLog::kOff, 99},       {-1, IKTLog::kOff, 99},
      {INT_MIN, IKTLog::kOff, 99}, {INT_MAX, IKTLog::kOff, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertToKTLogLevel(c.value), c.level) << c.value;
    EXPECT_EQ(ConvertToCEFLogLevel(c.value), c.cef) << c.value;
  }
}

TEST(LogPathTest, TheFileLivesInTheLogFolderUnderTheHomeFolder) {
  const std::string folder = tav::testing::UserDatabaseHome() + "/Library/Logs/QORL";
  EXPECT_EQ(GetLogFolderPath(), folder);
  EXPECT_EQ(GetLogFilePath("A", "1.0", "ext-renderer"),
            folder + "/TAVHtmlEngine8-A-1.0-ext-renderer.log");
  // Empty parts keep their separators, hence three dashes in a row.
  EXPECT_EQ(GetLogFilePath("", "", ""), folder + "/TAVHtmlEngine8---.log");
}

TEST(StartLoggingTest, TheFileBeginsWithTheMarkAndTakesTheLogAndBothStreams) {
  RunWithPrivateHome([](const std::string& home) {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    const std::string path = GetLogFilePath("A", "1.0", "ext-renderer");
    // Makes the later is_directory check prove that the set-up itself created the folders.
    ASSERT_FALSE(fs::exists(home + "/Library"));
    SavedStreams saved;
    StartLogging(path);

    KTLog::Info("at the start %d", 1);
    std::fprintf(stderr, "to standard error\n");
    std::fflush(stderr);
    std::printf("to standard output\n");
    // Standard output to a file is normally fully buffered; unflushed, this line would reach the
    // log only in Restore, after "an error", and break the order checked below.
    std::fflush(stdout);
    // 1 selects kError, so the next Info is dropped and the Error passes.
    SetLogLevel(ConvertToKTLogLevel(1));
    KTLog::Info("not at level ERROR");
    KTLog::Error("an error");
    saved.Restore();

    EXPECT_TRUE(fs::is_directory(home + "/Library/Logs/QORL"));
    const std::string log = ReadWholeFile(path);
    ASSERT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    const size_t first = log.find("INFO  at the start 1\n");
    const size_t err = log.find("to standard error\n");
    const size_t out = log.find("to standard output\n");
    const size_t error = log.find("ERROR an error\n");
    // npos is the largest size_t, so a missing text in the middle fails the comparison with its
    // successor; only the last position needs its own npos check.
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_LT(first, err) << log;
    EXPECT_LT(err, out) << log;
    EXPECT_LT(out, error) << log;
    EXPECT_NE(error, std::string::npos) << log;
    EXPECT_EQ(log.find("not at level ERROR"), std::string::npos) << log;
  });
}

TEST(StartLoggingTest, AnEarlierFileIsEmptiedAndALogTurnedOffStillTakesTheStreams) {
  RunWithPrivateHome([](const std::string&) {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    const std::string path = GetLogFilePath("A", "1.0", "ext-renderer");
    fs::create_directories(GetLogFolderPath());
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the set-up opens the file.
    std::ofstream(path) << "left from an earlier run\n";
    SavedStreams saved;
    StartLogging(path);
    SetLogLevel(ConvertToKTLogLevel(0));
    KTLog::Error("not written");
    std::fprintf(stderr, "still here\n");
    saved.Restore();
    // Comparing the whole content shows at once that the old line is gone and that the Error at
    // level kOff left nothing.
    EXPECT_EQ(ReadWholeFile(path),
              "\xEF\xBB\xBF"
              "still here\n");
  });
}

TEST(StartLoggingTest, WithoutAFolderBothStreamsGoToTheNullDevice) {
  RunWithPrivateHome([](const std::string& home) {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    // A plain file where the folder would go.
    std::ofstream(home + "/Library") << "in the way\n";
    const std::string path = GetLogFilePath("A", "1.0", "ext-renderer");
    SavedStreams saved;
    StartLogging(path);
    // Must be read before Restore puts the old streams back, and checked after it, since a failure
    // reported now would vanish into the null device.
    const bool nullErr = IsNullDevice(STDERR_FILENO), nullOut = IsNullDevice(STDOUT_FILENO);
    saved.Restore();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(nullErr);
    EXPECT_TRUE(nullOut);
    EXPECT_EQ(KTLog::Default(), IKTLog::StdErrLog());
  });
}

TEST(StartLoggingTest, AnEmptyPathFallsBackToTheNullDevice) {
  RunWithPrivateHome([](const std::string&) {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    SavedStreams saved;
    StartLogging("");
    const bool nullErr = IsNullDevice(STDERR_FILENO), nullOut = IsNullDevice(STDOUT_FILENO);
    saved.Restore();
    EXPECT_TRUE(nullErr);
    EXPECT_TRUE(nullOut);
  });
}

}  // namespace
