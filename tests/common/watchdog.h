// Ends the test process when a scope lasts longer than its limit: for waits that only the
// platform can end (a modal loop that never comes up or never runs its timers, a window server
// or a notification server that stops answering), so that such a test fails within the limit
// instead of holding the whole suite until the test runner's own time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace tav::testing {

class Watchdog {
 public:
  // |what| names the wait in the message printed before the process ends.
  Watchdog(std::chrono::milliseconds limit, std::string what)
      : thread_(&Watchdog::Watch, this, limit, std::move(what)) {}

  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      disarmed_ = true;
    }
    ended_.notify_one();
    thread_.join();
  }

  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch(std::chrono::milliseconds limit, const std::string& what) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ended_.wait_for(lock, limit, [this] { return disarmed_; })) return;
    std::fprintf(stderr, "watchdog: %s: still waiting after %lld ms; ending the test\n",
                 what.c_str(), static_cast<long long>(limit.count()));
    std::fflush(nullptr);
    std::abort();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  bool disarmed_ = false;
  std::thread thread_;  // last: it starts once the members it uses are there
};

}  // namespace tav::testing
