// The default log on standard error.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/util/IKTLog.h"
#include "foundation/util/KTLog.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using util::IKTLog;
using util::KTLog;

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
  const char* names[] = {"OFF", "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE", "ALL"};
  for (int level = -1; level <= 6; ++level)
    EXPECT_STREQ(IKTLog::LevelName(level), names[level + 1]);
  EXPECT_STREQ(IKTLog::LevelName(7), "");
  EXPECT_STREQ(IKTLog::LevelName(-2), "");
}

TEST_F(LogTest, FormatErrorsReachTheCallerAndWriteNothing) {
  EXPECT_THROW(KTLog::Error("bad %q"), base::KTIllegalArgument);
  EXPECT_NO_THROW(IKTLog::StdErrLog()->Log(IKTLog::kError, "swallowed %q"));
}

TEST(LogDeathTest, LinesAndLevels) {
  KT_THREADSAFE_DEATH_TESTS();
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

}  // namespace
}  // namespace ktfoundation
