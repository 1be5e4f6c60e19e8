#include "foundation/thread/Monitor_os.h"

#include <cerrno>

#include "foundation/posix/PThread.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace thread {

using posix::PThread;

namespace {
// About 31 years: no caller can tell a longer wait from this one, and every clock reading plus
// it still fits a timespec.
constexpr double kLongestWait = 1e9;
// The year 5138.
constexpr double kLatestTime = 1e11;
}  // namespace

// Gives up every entry for the length of a wait and restores them on every way out.
class Monitor_os::WaitScope {
 public:
  explicit WaitScope(int32_t& entryCount) : entryCount_(entryCount), saved_(entryCount) {
    entryCount_ = 0;
  }
  ~WaitScope() { entryCount_ = saved_; }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  int32_t& entryCount_;
  const int32_t saved_;
};

Monitor_os::Monitor_os()
    : entryCount_(0),
      mutex_(PThread::mutex_init(PTHREAD_MUTEX_ERRORCHECK)),
      condition_(PTHREAD_COND_INITIALIZER) {}

void Monitor_os::Aquire() {
  const int result = pthread_mutex_lock(&mutex_);
  // The error-checking mutex answers EDEADLK to the thread that owns it already.
  if (result != 0 && result != EDEADLK) system::PosixError::Throw("pthread_mutex_lock", result);
  ++entryCount_;
}

void Monitor_os::Release() {
  if (entryCount_-- == 1) PThread::mutex_unlock(&mutex_);
}

void Monitor_os::Wait() {
  WaitScope scope(entryCount_);
  PThread::cond_wait(&condition_, &mutex_);
}

void Monitor_os::WaitFor(double seconds) {
  if (!(seconds > 0)) return;
  if (seconds > kLongestWait) seconds = kLongestWait;
  const struct timespec interval = posix::Posix::TimeSpec(seconds);
  WaitScope scope(entryCount_);
  PThread::cond_timedwait_relative(&condition_, &mutex_, &interval);
}

void Monitor_os::WaitUntil(double time) {
  if (!(time > 0)) return;
  if (time > kLatestTime) time = kLatestTime;
  const struct timespec deadline = posix::Posix::TimeSpec(time);
  WaitScope scope(entryCount_);
  PThread::cond_timedwait(&condition_, &mutex_, &deadline);
}

void Monitor_os::Notify() { pthread_cond_signal(&condition_); }

void Monitor_os::NotifyAll() { pthread_cond_broadcast(&condition_); }

}  // namespace thread
}  // namespace ktfoundation
