// Helpers of the thread and monitor tests.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace ktfoundation {
namespace testing_support {

// Polls `done` until it answers true or the time limit passes; answers the last result.
template <typename Predicate>
bool Eventually(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Seconds since `start` on the monotonic clock.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace testing_support
}  // namespace ktfoundation
