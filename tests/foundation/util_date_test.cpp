// Dates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/base/KTNullPtr.h"
#include "foundation/posix/Posix.h"
#include "foundation/util/IKTDate.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using testing_support::PoolTest;
using testing_support::Text;
using util::IKTDate;

// Checks dates given as seconds in a double: rounding to milliseconds, order, equality and hash,
// the system clock, and the conversions to and from the system's time structures. Fractions such
// as 0.25 and 0.0625 are exact in binary, so results can be compared without a tolerance. The text
// form depends on the process-wide time zone and is therefore checked in a child process.
class DateTest : public PoolTest {};

TEST_F(DateTest, MillisecondsRoundHalvesAwayFromZero) {
  struct Case {
    double seconds;
    int64_t millis;
  };
  // 2.0625 s is exactly 2062.5 ms, a true half, and becomes 2063; its negative becomes -2063.
  // -0.0004 s is -0.4 ms and rounds to 0. 1e300 is held at INT64_MAX and NaN gives 0, as neither
  // has an integer value to convert to.
  const Case cases[] = {{2.0625, 2063}, {-2.0625, -2063},   {1.25, 1250}, {0.0, 0},
                        {-0.0004, 0},   {1e300, INT64_MAX}, {NAN, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(IKTDate::Date(c.seconds)->GetMillis(), c.millis) << c.seconds;
}

TEST_F(DateTest, ComparisonEqualityAndHash) {
  IKTDate* a = IKTDate::Date(5.25);
  IKTDate* b = IKTDate::Date(5.25);
  IKTDate* earlier = IKTDate::Date(5.0);
  EXPECT_TRUE(a->Equals(b));
  EXPECT_EQ(a->Hash(), 5u);
  EXPECT_EQ(a->Hash(), b->Hash());
  EXPECT_TRUE(a->After(earlier));
  EXPECT_FALSE(a->Before(earlier));
  EXPECT_TRUE(earlier->Before(a));
  EXPECT_FALSE(a->Equals(earlier));
  // Equality with null is simply false, but null has no place in an order, so After() and Before()
  // throw.
  EXPECT_FALSE(a->Equals(nullptr));
  EXPECT_THROW(a->After(nullptr), base::KTNullPtr);
  EXPECT_THROW(a->Before(nullptr), base::KTNullPtr);
  // Far outside any integer's range, where a plain conversion would be undefined; the hash is 0
  // instead.
  EXPECT_EQ(IKTDate::Date(-1e300)->Hash(), 0u);
  EXPECT_EQ(IKTDate::Create(1.0)->RetainCount(), 1);
}

TEST_F(DateTest, NowIsTheSystemClock) {
  const double before = static_cast<double>(time(nullptr));
  const double now = IKTDate::Now();
  // time() drops the fraction of the second, so it cannot lie above now.
  EXPECT_GE(now, before);
  EXPECT_LT(now, before + 5);
  EXPECT_GE(IKTDate::Date()->GetTime(), now);
}

TEST_F(DateTest, TimeConversions) {
  const struct timespec ts = posix::Posix::TimeSpec(1.5);
  EXPECT_EQ(ts.tv_sec, 1);
  EXPECT_EQ(ts.tv_nsec, 500000000);
  const struct timeval tv = posix::Posix::TimeVal(-0.25);
  // The split goes towards zero and both parts keep the sign: 0 and -250000, not -1 and 750000.
  EXPECT_EQ(tv.tv_sec, 0);
  EXPECT_EQ(tv.tv_usec, -250000);
  EXPECT_DOUBLE_EQ(posix::Posix::TimeVal(posix::Posix::TimeVal(3.5)), 3.5);
  EXPECT_DOUBLE_EQ(posix::Posix::TimeSpec(posix::Posix::TimeSpec(-2.25)), -2.25);
}

// 86400 * 365 * 8100 is 255441600000 seconds, a date just past the year 10000. The two larger
// values have no calendar text and are shown as plain seconds.
TEST(DateDeathTest, DescriptionInLocalTime) {
  KT_THREADSAFE_DEATH_TESTS();
  // The time zone is process-wide: set it in a child of its own.
  EXPECT_EXIT(
      {
        setenv("TZ", "UTC", 1);
        tzset();
        base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
        fprintf(stderr, "[%s]\n", Text(IKTDate::Date(0)->ToString()).c_str());
        fprintf(stderr, "[%s]\n", Text(IKTDate::Date(86400.0 * 365 * 8100)->ToString()).c_str());
        fprintf(stderr, "[%s]\n", Text(IKTDate::Date(1e17)->ToString()).c_str());
        fprintf(stderr, "[%s]\n", Text(IKTDate::Date(1e300)->ToString()).c_str());
        pool->Dispose();
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "\\[Thu Jan  1 00:00:00 1970\\]\n"
      // A five-digit year: the whole text where the system tells it, else the seconds.
      "\\[([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} [0-9:]{8} 10[0-9]{3}|255441600000)\\]\n"
      "\\[100000000000000000\\]\n\\[1e\\+300\\]");
}

}  // namespace
}  // namespace ktfoundation
