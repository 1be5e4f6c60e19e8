// The logs: the default log on standard error and file logs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/util/IKTLog.h"
#include "foundation/util/KTLog.h"
#include "foundation/util/StdStreamLog.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using util::IKTLog;
using util::KTLog;

// Checks the logs from two sides: what a caller can ask of a log object, and the exact text that
// reaches standard error or a file. Standard error is matched by a regular expression in a death
// test. File logs are mostly read back through LoggedLines, which strips the byte-order mark and
// the time stamps and leaves level and message to compare. Tests that change the default log, the
// umask or the handling of a signal do so in a child process, so the tests that follow see that
// state unchanged.
class LogTest : public PoolTest {};

TEST_F(LogTest, DefaultIsTheStandardErrorLogAtInfo) {
  EXPECT_EQ(KTLog::Default(), IKTLog::StdErrLog());
  EXPECT_EQ(KTLog::Default(), KTLog::Default());
  EXPECT_EQ(IKTLog::StdErrLog()->LogLevel(), IKTLog::kInfo);
  EXPECT_EQ(IKTLog::StdErrLog()->RetainCount(), 666);
  const std::string text = Text(IKTLog::StdErrLog()->ToString());
  EXPECT_NE(text.find("> { level = INFO }"), std::string::npos) << text;
  EXPECT_THROW(KTLog::SetDefault(nullptr), base::KTNullPtr);
}

TEST_F(LogTest, LevelNames) {
  // The lowest level is -1, so the index is the level plus one: level -1 gives names[0], "OFF",
  // and level 6 gives names[7], "ALL".
  const char* names[] = {"OFF", "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE", "ALL"};
  for (int level = -1; level <= 6; ++level)
    EXPECT_STREQ(IKTLog::LevelName(level), names[level + 1]);
  // A level just outside the range has an empty name, not a null one. That is why the lines logged
  // at level 9 further down show a blank level column.
  EXPECT_STREQ(IKTLog::LevelName(7), "");
  EXPECT_STREQ(IKTLog::LevelName(-2), "");
}

TEST_F(LogTest, FormatErrorsReachTheCallerAndWriteNothing) {
  // The two entry points treat the same bad format differently: KTLog::Error lets the exception
  // reach its caller, while Log on the log object swallows it.
  EXPECT_THROW(KTLog::Error("bad %q"), base::KTIllegalArgument);
  EXPECT_NO_THROW(IKTLog::StdErrLog()->Log(IKTLog::kError, "swallowed %q"));
}

// The level changes made here stay in the death test's child process. It ends with _exit, which
// skips exit handlers and static destructors, so none of them can add text after the last expected
// line.
TEST(LogDeathTest, LinesAndLevels) {
  KT_THREADSAFE_DEATH_TESTS();
  // The pattern is anchored at both ends, so a hidden message that got through would break the
  // match. A string object is written as it stands, with its %d intact. Show still writes when the
  // level is kOff and carries the OFF label.
  EXPECT_EXIT(
      {
        KTLog::Debug("hidden at INFO");
        KTLog::Info("info %d", 0);
        KTLog::Log(IKTLog::kWarn, "warn %s", "w");
        KTLog::Log(IKTLog::kError, Str("as is %d"));
        IKTLog::StdErrLog()->SetLogLevel(IKTLog::kOff);
        KTLog::Fatal("hidden when off");
        KTLog::Show(Str("shown"));
        IKTLog::StdErrLog()->SetLogLevel(9);
        KTLog::Log(9, "level nine");
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} : INFO  info 0\n"
      "[-0-9: ]+ : WARN  warn w\n"
      "[-0-9: ]+ : ERROR as is %d\n"
      "[-0-9: ]+ : OFF   shown\n"
      "[-0-9: ]+ :       level nine\n$");
}

using testing_support::ReadFileText;
using testing_support::RunInChild;
using testing_support::TempDir;
using testing_support::WriteFileText;

// The UTF-8 byte-order mark; its three bytes are what LoggedLines compares and then skips.
const char kMark[] = "\xEF\xBB\xBF";
// Whether the text starts with a time stamp "2016-03-07 09:05:01:042 : "; `rest` receives what
// follows it. (By hand: std::regex trips g++'s warnings in the sanitizer builds.)
bool SplitLinePrefix(const std::string& text, std::string* rest) {
  // A 'd' stands for a digit and any other character must match itself. sizeof counts the closing
  // null too, so one is taken off, which leaves 26 characters.
  static const char kShape[] = "dddd-dd-dd dd:dd:dd:ddd : ";
  const size_t length = sizeof kShape - 1;
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  // The shape check has already proved these characters to be digits, so std::stoi cannot throw.
  // The offsets follow from the shape: month at 5, day at 8, hour at 11, minute at 14, second at
  // 17.
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  const int hour = std::stoi(text.substr(11, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23) return false;
  // Second 60 is let through for a leap second. The milliseconds need no check, since three digits
  // cannot exceed 999.
  if (std::stoi(text.substr(14, 2)) > 59 || std::stoi(text.substr(17, 2)) > 60) return false;
  *rest = text.substr(length);
  // `rest` is written only on this path, so a caller must not use it after a false result.
  return true;
}

// The lines of a log file after its byte-order mark, each checked for the time stamp and cut
// down to what follows it.
std::vector<std::string> LoggedLines(const std::string& path) {
  const std::string text = ReadFileText(path);
  // This is EXPECT and not ASSERT because gtest's fatal assertions work only in functions that
  // return void.
  EXPECT_EQ(text.compare(0, 3, kMark), 0) << "no byte-order mark";
  std::vector<std::string> lines;
  std::istringstream in(text.substr(3));
  std::string line;
  while (std::getline(in, line)) {
    std::string rest;
    // A malformed line is reported and left out, so the other lines still reach the caller's
    // comparison.
    if (!SplitLinePrefix(line, &rest)) {
      ADD_FAILURE() << "malformed line: " << line;
      continue;
    }
    lines.push_back(rest);
  }
  // std::getline also returns a last line that lacks its newline, so a cut-off end of the file
  // would go unnoticed without this check.
  EXPECT_TRUE(text.empty() || text.back() == '\n');
  return lines;
}

class FileLogTest : public PoolTest {
 protected:
  // The name stays the same throughout a test, which lets a test rewrite its log and open it again
  // with another append flag.
  std::string Path() { return folder_.Path("test.log"); }
  IKTLog* Open(bool append) { return IKTLog::FileLog(Str(Path().c_str()), append); }

  TempDir folder_;
};

TEST_F(FileLogTest, LinesAndLevels) {
  IKTLog* log = Open(false);
  EXPECT_EQ(log->LogLevel(), IKTLog::kInfo);
  EXPECT_NE(Text(log->ToString()).find("> { level = INFO }"), std::string::npos);
  log->Log(IKTLog::kDebug, "hidden at INFO");
  // %@ takes a library object and prints its text, next to the usual printf conversions.
  log->Log(IKTLog::kInfo, "info %d %s %@", 7, "text", Str("object"));
  log->Log(IKTLog::kWarn, "warn");
  log->LogMsg(IKTLog::kError, Str("as is %d"));
  log->LogMsg(IKTLog::kDebug, Str("hidden too"));
  log->SetLogLevel(IKTLog::kDebug);
  log->Log(IKTLog::kDebug, "debug now");
  log->SetLogLevel(IKTLog::kOff);
  log->Log(IKTLog::kFatal, "hidden when off");
  // A message passes when its level is not above the log's level. With the log at kOff, Fatal is
  // hidden but a message of level kOff passes; with the log at -2 even that one is hidden.
  log->Log(IKTLog::kOff, "off still");
  log->SetLogLevel(9);
  log->Log(9, "level nine");
  log->SetLogLevel(-2);
  log->Log(IKTLog::kOff, "below off: hidden");
  // A message this long must arrive whole and on one line, so no fixed buffer may cut it.
  const std::string longText(5000, 'L');
  log->SetLogLevel(IKTLog::kAll);
  log->Log(IKTLog::kTrace, "%s", longText.c_str());
  EXPECT_EQ(LoggedLines(Path()),
            (std::vector<std::string>{"INFO  info 7 text object", "WARN  warn", "ERROR as is %d",
                                      "DEBUG debug now", "OFF   off still", "      level nine",
                                      "TRACE " + longText}));
}

TEST_F(FileLogTest, TheStampIsTheLocalTime) {
  // The clock is read in whole seconds on both sides of the call, so the stamp's second must lie
  // between the two readings, ends included.
  const time_t before = time(nullptr);
  Open(false)->Log(IKTLog::kInfo, "now");
  const time_t after = time(nullptr);
  const std::string line = ReadFileText(Path()).substr(3);
  tm stamp = {};
  int milliseconds = -1;
  ASSERT_EQ(sscanf(line.c_str(), "%d-%d-%d %d:%d:%d:%d", &stamp.tm_year, &stamp.tm_mon,
                   &stamp.tm_mday, &stamp.tm_hour, &stamp.tm_min, &stamp.tm_sec, &milliseconds),
            7)
      << line;
  // tm counts years from 1900 and months from 0, so 2016-03 becomes 116 and 2. A tm_isdst of -1
  // makes mktime work out whether daylight saving applies; with 0 the result would be off while it
  // does.
  stamp.tm_year -= 1900;
  stamp.tm_mon -= 1;
  stamp.tm_isdst = -1;
  const time_t logged = mktime(&stamp);
  EXPECT_GE(logged, before) << line;
  EXPECT_LE(logged, after) << line;
  EXPECT_TRUE(milliseconds >= 0 && milliseconds < 1000) << line;
}

TEST_F(FileLogTest, ByteOrderMarkAndAppending) {
  WriteFileText(Path(), "existing\n");
  Open(true)->Log(IKTLog::kInfo, "appended");
  std::string text = ReadFileText(Path());
  EXPECT_EQ(text.compare(0, 9, "existing\n"), 0) << text;
  // The mark belongs at the start of a file, so appending to one that already has content must not
  // add it.
  EXPECT_EQ(text.find(kMark), std::string::npos) << "a mark in a file that had content";
  EXPECT_NE(text.find(" : INFO  appended\n"), std::string::npos);

  Open(false)->Log(IKTLog::kWarn, "fresh");
  EXPECT_EQ(LoggedLines(Path()), std::vector<std::string>{"WARN  fresh"});

  // Opening alone writes the mark, before any message is logged. In append mode an empty file and
  // one that does not exist are treated alike.
  WriteFileText(Path(), "");
  Open(true);
  EXPECT_EQ(ReadFileText(Path()), kMark);
  ASSERT_EQ(unlink(Path().c_str()), 0);
  Open(true);
  EXPECT_EQ(ReadFileText(Path()), kMark);
}

TEST_F(FileLogTest, OpenFailures) {
  EXPECT_THROW(IKTLog::FileLog(nullptr, false), base::KTNullPtr);
  // Opening a log does not create folders. An empty path also counts as a file not found, while a
  // null path is an argument error.
  EXPECT_THROW(IKTLog::FileLog(Str(folder_.Path("missing/x.log").c_str()), false),
               io::KTFileNotFound);
  EXPECT_THROW(IKTLog::FileLog(Str(""), false), io::KTFileNotFound);
}

TEST_F(FileLogTest, LogFilesAreNotExecutable) {
  const std::string path = Path();
  ASSERT_EQ(RunInChild([&path] {
              // With no umask the file shows the exact mode it was created with; under a umask of
              // 022 a mode of 0666 would appear as 0644.
              umask(0);
              IKTLog::FileLog(Str(path.c_str()), false);
              return 0;
            }),
            0);
  struct stat record;
  ASSERT_EQ(stat(path.c_str(), &record), 0);
  EXPECT_EQ(record.st_mode & 07777, 0666u);
}

TEST_F(FileLogTest, LinesFromManyThreadsNeverMix) {
  IKTLog* log = Open(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([log, t] {
      // Each thread has its own letter and length, from 40 times 'a' for thread 0 to 390 times 'h'
      // for thread 7, so a piece of another thread's line would show.
      const std::string filler(40 + t * 50, static_cast<char>('a' + t));
      for (int i = 0; i < 400; ++i) log->Log(IKTLog::kInfo, "%d %d %s", t, i, filler.c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<std::string> lines = LoggedLines(Path());
  EXPECT_EQ(lines.size(), 8u * 400u);
  std::vector<int> next(8, 0);
  for (const std::string& line : lines) {
    int t = -1;
    int i = -1;
    ASSERT_EQ(sscanf(line.c_str(), "INFO  %d %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < 8) << line;
    // Threads may take turns in any order, but the lines of one thread must keep theirs. next[t]
    // holds the number expected next from thread t.
    EXPECT_EQ(i, next[t]++) << line;
    EXPECT_EQ(line.substr(line.rfind(' ') + 1),
              std::string(40 + t * 50, static_cast<char>('a' + t)));
  }
}

// A channel that takes at most a few bytes per write.
class TrickleChannel : public io::IKTChannel {
 public:
  TrickleChannel() {}
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* buffer, size_t length) override {
    // The returned count tells the log how much was taken, and it must call again for the
    // remainder: 16 bytes need three calls, of 7, 7 and 2.
    const size_t count = length < 7 ? length : 7;
    taken.append(static_cast<const char*>(buffer), count);
    return count;
  }
  void Close() override {}
  int OSHandle() override { return -1; }

  std::string taken;
};

TEST_F(FileLogTest, ShortWritesStillGiveWholeLines) {
  base::KTRef<TrickleChannel> channel = base::KTRef<TrickleChannel>::Adopt(new TrickleChannel);
  base::KTRef<util::StdStreamLog> log =
      base::KTRef<util::StdStreamLog>::Adopt(new util::StdStreamLog(channel.Get()));
  log->Log(IKTLog::kWarn, "a line of some %s", "length");
  log->Log(IKTLog::kWarn, "second");
  std::string rest;
  // The collected text must start with the time stamp itself, so a log built straight on a channel
  // writes no byte-order mark.
  ASSERT_TRUE(SplitLinePrefix(channel->taken, &rest)) << channel->taken;
  EXPECT_EQ(rest.substr(0, rest.find('\n') + 1), "WARN  a line of some length\n");
  // The expected ending is 16 characters long, newline included.
  EXPECT_EQ(channel->taken.substr(channel->taken.size() - 16), " : WARN  second\n");
}

TEST_F(FileLogTest, WriteErrorsLoseTheLineOnly) {
  const int status = RunInChild([] {
    // Under the default action, a write to a pipe without a reader kills the process. The child
    // reaches its return only if logging does not let SIGPIPE do that.
    signal(SIGPIPE, SIG_DFL);
    io::IKTPipe* pipe = io::IKTPipe::Pipe();
    pipe->ReadChannel()->Close();
    base::KTRef<util::StdStreamLog> log =
        base::KTRef<util::StdStreamLog>::Adopt(new util::StdStreamLog(pipe->WriteChannel()));
    log->Log(IKTLog::kError, "into nothing");
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(FileLogTest, TheDefaultLogCanBeAFileLog) {
  const std::string path = Path();
  const int status = RunInChild([&path] {
    IKTLog* log = IKTLog::FileLog(Str(path.c_str()), false);
    KTLog::SetDefault(log);
    // The default log holds a reference of its own, hence a count of 2 here and of 1 once another
    // default is set. A gtest failure in the child would not reach the parent, so distinct return
    // values tell which check failed.
    if (KTLog::Default() != log || log->RetainCount() != 2) return 1;
    KTLog::Info("info %d", 1);
    KTLog::Debug("hidden");
    log->SetLogLevel(IKTLog::kTrace);
    KTLog::Debug("debug");
    KTLog::Trace("trace");
    KTLog::Error("%s", "error");
    KTLog::Warn("warn");
    KTLog::Fatal("fatal");
    KTLog::Log(IKTLog::kInfo, Str("message"));
    log->SetLogLevel(IKTLog::kOff);
    KTLog::Fatal("hidden");
    KTLog::Show(Str("shown"));
    KTLog::SetDefault(IKTLog::StdErrLog());
    if (log->RetainCount() != 1) return 2;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(LoggedLines(path), (std::vector<std::string>{
                                   "INFO  info 1", "DEBUG debug", "TRACE trace", "ERROR error",
                                   "WARN  warn", "FATAL fatal", "INFO  message", "OFF   shown"}));
}

}  // namespace
}  // namespace ktfoundation
