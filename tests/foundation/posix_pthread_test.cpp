// The pthread wrappers: results, the failure message of every wrapper that can fail, and the
// stack and detach settings of created threads.
#include <gtest/gtest.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "foundation/posix/PThread.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/KTSysError.h"
#include "foundation_test_support.h"
#include "thread_test_support.h"

namespace ktfoundation {
namespace {

using posix::PThread;
using system::KTSysError;
using testing_support::PoolTest;
using testing_support::SecondsSince;
using testing_support::Text;

// The tests derived from this fixture run on the main test thread, which matters for mutex
// ownership and pthread_self(). Where a second thread is needed, the test starts it and waits for
// it to finish its work before the locals it uses go away.
class PThreadTest : public PoolTest {};

// The thread sanitizer reports a deliberately wrong unlock as the fault it is.
#if defined(__SANITIZE_THREAD__)
constexpr bool kWrongUnlocksAreReported = true;
#else
// Two places read this flag: the failure table skips its EPERM row, and the recursive mutex test
// leaves out its surplus unlock.
constexpr bool kWrongUnlocksAreReported = false;
#endif

// Builds the expected message text: Form("pthread_cond_timedwait", EINVAL) gives
// "pthread_cond_timedwait <22: Invalid argument>" on Linux. The code must be one the system knows,
// because strerrordesc_np returns null for others and a null cannot be appended to a string.
std::string Form(const std::string& text, int code) {
  return text + " <" + std::to_string(code) + ": " + strerrordesc_np(code) + ">";
}

// The two timed waits are checked with plain Form, as their messages lack "() failed".
std::string FormP(const std::string& call, int code) { return Form(call + "() failed", code); }

// A function and not a constant, since glibc may define PTHREAD_STACK_MIN as a run-time query.
// Where it is 16384 the answer is 16384; the 8192 counts only on systems with a lower minimum.
size_t SmallestStack() { return std::max<size_t>(8192, PTHREAD_STACK_MIN); }

// Runs `raise` and answers the KTSysError's code and message.
std::pair<int, std::string> Raised(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const KTSysError& e) {
    return {e.Code(), Text(e.What())};
  }
  // Code 0 and this text match no row of the table, so a call that wrongly succeeds fails both
  // comparisons.
  return {0, "<nothing raised>"};
}

// Runs `body` with the mutex held, and unlocks it on every way out.
template <typename Body>
void WhileLocked(pthread_mutex_t* mutex, Body body) {
  // Taken outside the try block, so a lock that fails is not followed by an unlock.
  PThread::mutex_lock(mutex);
  try {
    body();
  } catch (...) {
    // A timed wait that raises EINVAL returns with the mutex still held. Without this unlock the
    // next row that locks the same error-checking mutex would get EDEADLK instead of its own
    // result.
    PThread::mutex_unlock(mutex);
    throw;
  }
  PThread::mutex_unlock(mutex);
}

// Owns a mutex of the given type for one scope, and does not lock it in spite of the name. The
// mutex must be unlocked before the scope ends, as destroying a locked one is undefined.
struct Locked {
  pthread_mutex_t mutex;
  explicit Locked(int type) : mutex(PThread::mutex_init(type)) {}
  ~Locked() { pthread_mutex_destroy(&mutex); }
};

TEST_F(PThreadTest, FailuresNameTheCallAndTheResult) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    int code;
    std::string message;
  };
  // The error-checking type makes a second lock answer EDEADLK and a stray unlock answer EPERM,
  // where a normal mutex would deadlock or do something undefined.
  Locked held(PTHREAD_MUTEX_ERRORCHECK);
  // Held by this thread during the whole table, so the first row relocks a mutex its own caller
  // owns. The other mutex stays unlocked between rows.
  PThread::mutex_lock(&held.mutex);
  Locked free(PTHREAD_MUTEX_ERRORCHECK);
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  const Case cases[] = {
      {"lock held by the caller", [&] { PThread::mutex_lock(&held.mutex); }, EDEADLK,
       FormP("pthread_mutex_lock", EDEADLK)},
      {"unlock of a mutex nobody holds", [&] { PThread::mutex_unlock(&free.mutex); }, EPERM,
       FormP("pthread_mutex_unlock", EPERM)},
      {"unknown mutex type", [] { PThread::mutex_init(12345); }, EINVAL,
       FormP("pthread_mutexattr_settype", EINVAL)},
      {"unknown key", [] { PThread::setspecific(PTHREAD_KEYS_MAX + 7, nullptr); }, EINVAL,
       FormP("pthread_setspecific", EINVAL)},
      {"unknown policy",
       [] {
         PThread::set_priority(pthread_self(), {12345, 0});
       },
       EINVAL, FormP("pthread_setschedparam", EINVAL)},
      {"stack beyond the address space",
       [] {
         // 1 << 47 bytes is 128 TiB, as much as the whole user address space of a usual x86-64
         // process. The stack cannot be mapped, so no thread starts and none has to be joined.
         PThread::create([](void*) -> void* { return nullptr; }, nullptr, size_t(1) << 47, false);
       },
       EAGAIN, FormP("pthread_create", EAGAIN)},
      {"malformed interval",
       [&] {
         // Nanoseconds must lie in 0 to 999999999; -1 falls below that range.
         const timespec interval = {0, -1};
         WhileLocked(&free.mutex,
                     [&] { PThread::cond_timedwait_relative(&cond, &free.mutex, &interval); });
       },
       EINVAL, Form("pthread_cond_timedwait", EINVAL)},
      {"malformed deadline",
       [&] {
         // Two thousand million nanoseconds is above the range. The deadline is long past as well,
         // so getting EINVAL and not a plain false shows that the range is checked before the
         // time.
         const timespec deadline = {0, 2000000000L};
         WhileLocked(&free.mutex, [&] { PThread::cond_timedwait(&cond, &free.mutex, &deadline); });
       },
       EINVAL, Form("pthread_cond_timedwait", EINVAL)},
  };
  for (const Case& c : cases) {
    // The unlock row is the one row that expects EPERM, so the code is enough to pick it out.
    if (kWrongUnlocksAreReported && c.code == EPERM) continue;
    const std::pair<int, std::string> raised = Raised(c.raise);
    EXPECT_EQ(raised.first, c.code) << c.name;
    EXPECT_EQ(raised.second, c.message) << c.name;
  }
  PThread::mutex_unlock(&held.mutex);
}

TEST_F(PThreadTest, TrylockAnswersFalseForAMutexHeldElsewhere) {
  Locked mutex(PTHREAD_MUTEX_NORMAL);
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    PThread::mutex_lock(&mutex.mutex);
    holding = true;
    while (!release) std::this_thread::yield();
    PThread::mutex_unlock(&mutex.mutex);
  });
  while (!holding) std::this_thread::yield();
  // The holder sets its flag after locking and unlocks only once release is set, which happens
  // below. The mutex is therefore surely taken at this moment.
  EXPECT_FALSE(PThread::mutex_trylock(&mutex.mutex));
  release = true;
  holder.join();
  // The join guarantees that the holder's unlock has happened, so this attempt cannot meet a mutex
  // that is still held.
  EXPECT_TRUE(PThread::mutex_trylock(&mutex.mutex));
  PThread::mutex_unlock(&mutex.mutex);
}

TEST_F(PThreadTest, RecursiveMutexesAreTakenAgain) {
  Locked mutex(PTHREAD_MUTEX_RECURSIVE);
  PThread::mutex_lock(&mutex.mutex);
  // The lock and this trylock bring the depth to 2, and the two unlocks below bring it back to 0.
  // A third unlock then finds no owner and gives EPERM.
  EXPECT_TRUE(PThread::mutex_trylock(&mutex.mutex));
  PThread::mutex_unlock(&mutex.mutex);
  PThread::mutex_unlock(&mutex.mutex);
  if (!kWrongUnlocksAreReported) {
    EXPECT_EQ(Raised([&] { PThread::mutex_unlock(&mutex.mutex); }).first, EPERM);
  }
}

TEST_F(PThreadTest, StackSizesAreRaisedToTheSmallestTheSystemTakes) {
  struct Case {
    size_t asked;
    size_t set;
  };
  // Requests up to the smallest size end up at that size, while 1 << 20 lies above it and is kept
  // unchanged.
  const Case cases[] = {
      {1, SmallestStack()},
      {4096, SmallestStack()},
      {8192, SmallestStack()},
      {1 << 20, 1 << 20},
  };
  for (const Case& c : cases) {
    pthread_attr_t attributes = PThread::attr_init();
    PThread::attr_setstacksize(&attributes, c.asked);
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    EXPECT_EQ(size, c.set) << c.asked;
    pthread_attr_destroy(&attributes);
  }
}

// What a created thread finds out about itself.
struct Observed {
  size_t stackSize = 0;
  // Starts at a value that is neither the joinable nor the detached constant, so a thread that
  // never reported cannot pass the check.
  int detachState = -1;
  std::atomic<bool> done{false};
};

void* Observe(void* argument) {
  Observed* observed = static_cast<Observed*>(argument);
  pthread_attr_t attributes;
  // Asks about the running thread itself, so the values are those really in force. The call
  // initialises the attributes and may allocate for them, hence the destroy below.
  pthread_getattr_np(pthread_self(), &attributes);
  pthread_attr_getstacksize(&attributes, &observed->stackSize);
  pthread_attr_getdetachstate(&attributes, &observed->detachState);
  pthread_attr_destroy(&attributes);
  // Must stay the last write. A reader that sees true also sees the two plain fields, and for a
  // detached thread the object may go away soon afterwards.
  observed->done = true;
  return nullptr;
}

TEST_F(PThreadTest, CreateSetsTheDetachStateAndTheStackSize) {
  Observed joinable;
  pthread_t thread = PThread::create(Observe, &joinable, 256 * 1024, false);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_EQ(joinable.detachState, PTHREAD_CREATE_JOINABLE);
  EXPECT_GE(joinable.stackSize, 256u * 1024);

  Observed detached;
  PThread::create(Observe, &detached, 0, true);
  // A detached thread cannot be joined, so the flag is polled instead.
  ASSERT_TRUE(testing_support::Eventually([&] { return detached.done.load(); }));
  EXPECT_EQ(detached.detachState, PTHREAD_CREATE_DETACHED);

  // The default is read from fresh attributes because it depends on the system's settings. A
  // request of 0 keeps it, unlike a request of 1 to attr_setstacksize, which is raised to the
  // smallest size.
  pthread_attr_t defaults;
  pthread_attr_init(&defaults);
  size_t defaultSize = 0;
  pthread_attr_getstacksize(&defaults, &defaultSize);
  pthread_attr_destroy(&defaults);
  Observed small;
  thread = PThread::create(Observe, &small, 0, false);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_EQ(small.stackSize, defaultSize) << "0 keeps the system's default";
}

TEST_F(PThreadTest, PriorityOfTheCallingThread) {
  const PThread::Priority priority = PThread::get_priority(pthread_self());
  EXPECT_EQ(priority.policy, SCHED_OTHER);
  EXPECT_EQ(priority.priority, 0);
  EXPECT_EQ(PThread::get_priority_min(SCHED_OTHER), 0);
  EXPECT_EQ(PThread::get_priority_max(SCHED_OTHER), 0);
  EXPECT_LT(PThread::get_priority_min(SCHED_FIFO), PThread::get_priority_max(SCHED_FIFO));
  // Setting the values just read changes nothing and needs no privilege, so this covers the
  // wrapper's success path.
  PThread::set_priority(pthread_self(), priority);
  // The lookup hands back the system's -1 for an unknown policy, where set_priority raises.
  EXPECT_EQ(PThread::get_priority_max(12345), -1) << "unchecked";
}

TEST_F(PThreadTest, KeysHoldAValuePerThread) {
  // Static because the key's destructor is a plain function pointer, so its lambda can capture
  // nothing.
  static std::atomic<int> destroyed{0};
  const pthread_key_t key = PThread::key_create([](void*) { ++destroyed; });
  int mine = 1;
  PThread::setspecific(key, &mine);
  std::thread([key] {
    static int theirs = 2;
    EXPECT_EQ(pthread_getspecific(key), nullptr);
    PThread::setspecific(key, &theirs);
  }).join();
  // The other thread's value was destroyed as that thread ended, before join returned. This
  // thread's value is still set and not counted; deleting the key runs no destructor for it.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(pthread_getspecific(key), &mine);
  pthread_key_delete(key);
}

TEST_F(PThreadTest, TimedWaitsAnswerFalseWhenTheirTimeHasPassed) {
  Locked mutex(PTHREAD_MUTEX_ERRORCHECK);
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  PThread::mutex_lock(&mutex.mutex);
  // One second after the epoch, a deadline that has passed on any sensibly set clock.
  const timespec past = posix::Posix::TimeSpec(1.0);
  EXPECT_FALSE(PThread::cond_timedwait(&cond, &mutex.mutex, &past));
  const auto start = std::chrono::steady_clock::now();
  const timespec interval = posix::Posix::TimeSpec(0.05);
  bool signalled = false;
  // A wait that answers false slightly before 0.05 s on the steady clock is simply repeated.
  while (!signalled && SecondsSince(start) < 0.05) {
    signalled = PThread::cond_timedwait_relative(&cond, &mutex.mutex, &interval);
  }
  EXPECT_FALSE(signalled);
  PThread::mutex_unlock(&mutex.mutex);
}

TEST_F(PThreadTest, TimedWaitsAnswerTrueWhenSignalled) {
  Locked mutex(PTHREAD_MUTEX_NORMAL);
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  bool ready = false;
  std::thread signaller([&] {
    PThread::mutex_lock(&mutex.mutex);
    ready = true;
    pthread_cond_broadcast(&cond);
    PThread::mutex_unlock(&mutex.mutex);
  });
  PThread::mutex_lock(&mutex.mutex);
  // Long enough that a working wake-up comes first, yet a lost one ends in a failure and not in a
  // hang.
  const timespec interval = posix::Posix::TimeSpec(60);
  bool signalled = true;
  // If the signaller took the mutex first, ready is already true and no wait happens, so the
  // broadcast cannot be missed. A spurious wake-up leads to another wait.
  while (!ready && signalled)
    signalled = PThread::cond_timedwait_relative(&cond, &mutex.mutex, &interval);
  PThread::mutex_unlock(&mutex.mutex);
  signaller.join();
  EXPECT_TRUE(ready);
}

std::atomic<int> gSignals{0};

// Exit code 0 when a wait interrupted by a signal came back normally.
int WaitThroughASignal() {
  struct sigaction action = {};
  action.sa_handler = [](int) { ++gSignals; };
  sigaction(SIGUSR1, &action, nullptr);  // no SA_RESTART
  // These are static so that the thread's captureless lambda can reach them.
  static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  static pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  static bool waiting = false;
  static bool done = false;
  std::thread waiter([] {
    PThread::mutex_lock(&mutex);
    waiting = true;
    while (!done) PThread::cond_wait(&cond, &mutex);
    PThread::mutex_unlock(&mutex);
  });
  // The waiter holds the mutex from setting the flag until cond_wait releases it. Seeing the flag
  // under the mutex therefore means the waiter is inside the wait, and the signals below interrupt
  // it there.
  for (bool ready = false; !ready;) {
    PThread::mutex_lock(&mutex);
    ready = waiting;
    PThread::mutex_unlock(&mutex);
  }
  // Equal signals that are pending together merge into one, so the loop below waits for one
  // delivery and not for five.
  for (int i = 0; i < 5; ++i) pthread_kill(waiter.native_handle(), SIGUSR1);
  while (gSignals == 0) sched_yield();
  PThread::mutex_lock(&mutex);
  done = true;
  pthread_cond_broadcast(&cond);
  PThread::mutex_unlock(&mutex);
  waiter.join();
  // Reached only if the waiter ended normally: an exception leaving its thread would terminate the
  // process, and a wait that never ended would block the join.
  return 0;
}

TEST(PThreadDeathTest, ConditionWaitsCarryOnThroughSignals) {
  KT_THREADSAFE_DEATH_TESTS();
  EXPECT_EXIT(_exit(WaitThroughASignal()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ktfoundation
