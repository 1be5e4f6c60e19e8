// The watchdog of waits that only the platform can end.
#include "common/watchdog.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using tav::testing::Watchdog;

// The 30 s sleep far outlasts the 50 ms limit, so the watch thread's abort has to end the child
// before the scope closes.
TEST(WatchdogTest, EndsTheProcessWhenTheWaitOutlastsTheLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Watchdog watchdog(std::chrono::milliseconds(50), "a panel");
        std::this_thread::sleep_for(std::chrono::seconds(30));
      },
      "watchdog: a panel: still waiting after 50 ms");
}

// The inner scope disarms the watchdog at once. The 400 ms sleep then passes the old 200 ms limit,
// so a watch thread still armed would abort before _exit(0).
TEST(WatchdogTest, AWaitThatEndsInTimeGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        { Watchdog watchdog(std::chrono::milliseconds(200), "a panel"); }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
