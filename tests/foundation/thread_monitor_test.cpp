// Monitors on any address, their registry, mutexes and spin-lock scopes.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/KTSysError.h"
#include "foundation/thread/IKTMonitor.h"
#include "foundation/thread/KTMutex.h"
#include "foundation/thread/KTSpinLock.h"
#include "foundation/thread/KTSynchronized.h"
#include "foundation/util/IKTDate.h"
#include "foundation_test_support.h"
#include "thread_test_support.h"

namespace ktfoundation {
namespace {

using testing_support::Eventually;
using testing_support::PoolTest;
using testing_support::SecondsSince;
using testing_support::Text;
using thread::IKTMonitor;
using thread::KTMutex;
using thread::KTSynchronized;

// The registry record bound to the address, null when none is.
IKTMonitor* RecordOf(const void* address) {
  // The spin lock keeps the list and its owners steady during the walk, but is released on return.
  // The record stays bound to the address only while some thread is still using that address's
  // monitor.
  thread::KTSpinLock::Scope lock(IKTMonitor::gLock);
  for (IKTMonitor* record = IKTMonitor::gHead; record != nullptr; record = record->Next()) {
    if (record->Owner() == address) return record;
  }
  return nullptr;
}

std::vector<IKTMonitor*> Records() {
  // Copied under the lock in list order, so front() is the head of the registry.
  thread::KTSpinLock::Scope lock(IKTMonitor::gLock);
  std::vector<IKTMonitor*> records;
  for (IKTMonitor* record = IKTMonitor::gHead; record != nullptr; record = record->Next()) {
    records.push_back(record);
  }
  return records;
}

int32_t UsersOf(IKTMonitor* record) {
  // Other threads change the count while a test polls it, so it is read under the registry's lock.
  thread::KTSpinLock::Scope lock(IKTMonitor::gLock);
  return record->UserCount();
}

TEST(MonitorTest, ReentryCountsUsersAndTheLastLeaveFreesTheRecord) {
  int object = 0;
  {
    KTSynchronized outer(&object);
    IKTMonitor* record = RecordOf(&object);
    ASSERT_NE(record, nullptr);
    {
      KTSynchronized inner(&object);  // does not block
      EXPECT_EQ(RecordOf(&object), record);
      // The two counts rise together here but mean different things: users counts the scopes bound
      // to the record, while the entry count is how deep the holding thread has entered the
      // monitor.
      EXPECT_EQ(record->UserCount(), 2);
      EXPECT_EQ(record->Monitor().EntryCount(), 2);
    }
    EXPECT_EQ(record->UserCount(), 1);
    EXPECT_EQ(record->Monitor().EntryCount(), 1);
  }
  // The last leave clears the owner, so a search by address finds nothing; the record itself stays
  // in the list.
  EXPECT_EQ(RecordOf(&object), nullptr);
}

TEST(MonitorTest, ANullAddressDoesNothingAndNeverBlocks) {
  KTSynchronized lock(nullptr);
  lock.Notify();
  lock.NotifyAll();
  // No other thread exists to notify this one, so the test passes simply by getting through these
  // calls. A real wait here would hang.
  lock.Wait();
  lock.WaitFor(10);
  lock.WaitUntil(util::IKTDate::Now() + 10);
  KTSynchronized again(nullptr);
}

TEST(MonitorTest, ExcludesOtherThreadsUntilTheLastEntryIsLeft) {
  int object = 0;
  std::atomic<bool> entered{false};
  // Declared outside the block so that it can be joined after outer is gone. Joining it while the
  // monitor is held would deadlock.
  std::thread other;
  {
    KTSynchronized outer(&object);
    { KTSynchronized inner(&object); }
    other = std::thread([&] {
      KTSynchronized lock(&object);
      entered = true;
    });
    // The other thread is a user as soon as it queues on the monitor.
    IKTMonitor* record = RecordOf(&object);
    // One user is outer, the other is the queued thread. Without this wait, entered could be false
    // merely because the thread had not started yet.
    ASSERT_TRUE(Eventually([&] { return UsersOf(record) == 2; }));
    EXPECT_FALSE(entered) << "one entry is still held";
  }
  other.join();
  EXPECT_TRUE(entered);
  EXPECT_EQ(RecordOf(&object), nullptr);
}

TEST(MonitorTest, WaitGivesUpEveryEntryAndRestoresTheDepth) {
  int object = 0;
  bool changed = false;  // guarded by the monitor
  KTSynchronized outer(&object);
  // The monitor is now held twice. Wait must give up both entries, because with one left the other
  // thread could never get in and the loop below would not end.
  KTSynchronized inner(&object);
  std::thread other([&] {
    KTSynchronized lock(&object);  // only possible while the waiter waits
    changed = true;
    lock.Notify();
  });
  while (!changed) inner.Wait();
  EXPECT_EQ(RecordOf(&object)->Monitor().EntryCount(), 2);
  EXPECT_EQ(RecordOf(&object)->UserCount(), 2);
  // Joining while the monitor is held works here: changed is set and this thread has the monitor
  // back, so the other one has already left it.
  other.join();
}

TEST(MonitorTest, TimedWaitsReturnWhenTheirTimeHasPassed) {
  int object = 0;
  KTSynchronized outer(&object);
  KTSynchronized inner(&object);
  auto start = std::chrono::steady_clock::now();
  inner.WaitFor(0.1);
  EXPECT_GE(SecondsSince(start), 0.1);
  EXPECT_EQ(RecordOf(&object)->Monitor().EntryCount(), 2);

  start = std::chrono::steady_clock::now();
  // WaitUntil takes a point in time, not an interval. Either scope may wait, as both stand for the
  // same monitor.
  outer.WaitUntil(util::IKTDate::Now() + 0.05);
  EXPECT_GE(SecondsSince(start), 0.04);  // the wall clock and the monotonic one may disagree a bit
  EXPECT_EQ(RecordOf(&object)->Monitor().EntryCount(), 2);
}

TEST(MonitorTest, IntervalsOfNoLengthReturnAtOnceAndHugeOnesStillWake) {
  int object = 0;
  KTSynchronized lock(&object);
  const auto start = std::chrono::steady_clock::now();
  // The same values serve as intervals and as points in time. Zero, negative numbers and NaN must
  // all count as already over.
  for (double seconds : {0.0, -1.0, -1e300, std::nan("")}) {
    lock.WaitFor(seconds);
    lock.WaitUntil(seconds);
  }
  lock.WaitUntil(util::IKTDate::Now() - 10);
  // A wide limit for slow machines, yet short enough to catch the point ten seconds in the past
  // being taken for one ten seconds ahead.
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_EQ(RecordOf(&object)->Monitor().EntryCount(), 1);

  // Such values do not fit a system time. They must not wrap round to the past or fail, but act as
  // a long wait that a notification can end.
  for (double seconds : {1e300, HUGE_VAL}) {
    bool woken = false;
    // This thread can enter only once the main thread waits, so the notification cannot come
    // before there is a waiter.
    std::thread other([&] {
      KTSynchronized notifier(&object);
      woken = true;
      notifier.Notify();
    });
    while (!woken) lock.WaitFor(seconds);
    other.join();
  }
  bool woken = false;
  std::thread other([&] {
    KTSynchronized notifier(&object);
    woken = true;
    notifier.Notify();
  });
  while (!woken) lock.WaitUntil(1e300);
  other.join();
}

TEST(MonitorTest, NotifyAllWakesEveryWaiter) {
  int object = 0;
  int waiting = 0;  // guarded by the monitor
  bool go = false;
  constexpr int kWaiters = 6;
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; ++i) {
    waiters.emplace_back([&] {
      KTSynchronized lock(&object);
      ++waiting;
      // The main thread and the waiters share one monitor. A plain Notify might wake another
      // waiter, which would go back to sleep, and the main thread would miss that the count had
      // changed.
      lock.NotifyAll();
      while (!go) lock.Wait();
      --waiting;
    });
  }
  {
    KTSynchronized lock(&object);
    while (waiting < kWaiters) lock.Wait();
    // Set while the monitor is held, so no waiter can check go and then miss the notification
    // before it starts to wait.
    go = true;
    lock.NotifyAll();
  }
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(RecordOf(&object), nullptr);
}

// 64 threads on a few shared addresses: nested entries, waits with and without a limit and both
// kinds of notification. The thread sanitizer build checks the monitors' own synchronisation.
TEST(MonitorTest, SixtyFourThreadStress) {
  constexpr int kThreads = 64;
  constexpr int kRounds = 1000;
  constexpr int kAddresses = 4;
  struct Slot {
    long counter = 0;  // guarded by the slot's monitor
    long tokens = 0;
  } slots[kAddresses];
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&slots, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Adding the round moves each thread through all four slots, and the thread number spreads
        // the threads over them at any one time.
        Slot& slot = slots[(t + round) % kAddresses];
        KTSynchronized outer(&slot);
        {
          KTSynchronized inner(&slot);
          ++slot.counter;
        }
        // Even threads add tokens and notify; odd ones take a token or wait for one.
        if (t % 2 == 0) {
          ++slot.tokens;
          if (round % 3 == 0) {
            outer.NotifyAll();
          } else {
            outer.Notify();
          }
        } else if (slot.tokens > 0) {
          --slot.tokens;
        } else {
          // The limit keeps the test from hanging: once the even threads are done, nobody is left
          // to notify a waiting one.
          outer.WaitFor(0.001);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  long total = 0;
  for (Slot& slot : slots) {
    KTSynchronized lock(&slot);
    total += slot.counter;
  }
  // Each of the 64 threads counts once in each of 1000 rounds, 64000 in all; an update lost to
  // poor exclusion would make the sum smaller.
  EXPECT_EQ(total, static_cast<long>(kThreads) * kRounds);
  for (Slot& slot : slots) EXPECT_EQ(RecordOf(&slot), nullptr);
}

// Exit code 0 when the registry of a fresh process behaves; else the number of the failed check.
int RegistryShape() {
  char addresses[7];
  {
    KTSynchronized a(&addresses[0]);
    KTSynchronized b(&addresses[1]);
    // Only two addresses are in use, yet the registry already holds five records, so records exist
    // before they are needed.
    if (Records().size() != 5) return 10;
    if (RecordOf(&addresses[0]) == RecordOf(&addresses[1])) return 11;
  }
  {
    KTSynchronized c(&addresses[2]);
    // With both earlier scopes gone, a new address gets the first free record in list order, which
    // is the head.
    if (RecordOf(&addresses[2]) != Records().front()) return 12;
  }
  {
    // Six addresses held at once are one more than the five records, so exactly one record has to
    // be added.
    KTSynchronized held[6] = {KTSynchronized(&addresses[0]), KTSynchronized(&addresses[1]),
                              KTSynchronized(&addresses[2]), KTSynchronized(&addresses[3]),
                              KTSynchronized(&addresses[4]), KTSynchronized(&addresses[5])};
    if (Records().size() != 6) return 13;
  }
  // After the scopes end the records are still listed, but with no owner and no users, ready for
  // another address.
  for (IKTMonitor* record : Records()) {
    if (record->Owner() != nullptr || record->UserCount() != 0) return 14;
  }
  {
    KTSynchronized a(&addresses[6]);
    if (Records().size() != 6) return 15;
  }
  return 0;
}

// The registry's shape is process-wide, so this runs in a fresh process.
TEST(MonitorDeathTest, RecordsAreReusedInListOrderAndTheRegistryOnlyGrows) {
  KT_THREADSAFE_DEATH_TESTS();
  // The failed check's number becomes the child's exit code, for example 13 when the list did not
  // grow to six. _exit ends the child without running static destructors.
  EXPECT_EXIT(_exit(RegistryShape()), ::testing::ExitedWithCode(0), "");
}

class MutexTest : public PoolTest {};

TEST_F(MutexTest, ARecursiveMutexIsTakenAgainByItsHolder) {
  KTMutex mutex(PTHREAD_MUTEX_RECURSIVE);
  EXPECT_EQ(mutex.Count(), 0);
  {
    KTMutex::Scope first(mutex);
    {
      KTMutex::Scope second(mutex);
      KTMutex::Scope third(mutex);
      // Count is the depth of the holder's locks; each scope that ends takes one off, and the
      // mutex is free for others only at 0.
      EXPECT_EQ(mutex.Count(), 3);
    }
    EXPECT_EQ(mutex.Count(), 1);
  }
  EXPECT_EQ(mutex.Count(), 0);
}

TEST_F(MutexTest, AnErrorCheckingMutexRefusesItsHolder) {
  KTMutex mutex(PTHREAD_MUTEX_ERRORCHECK);
  KTMutex::Scope held(mutex);
  try {
    // The constructor throws, so this scope never comes to exist and its destructor does not
    // unlock the mutex that held still owns.
    KTMutex::Scope again(mutex);
    ADD_FAILURE() << "locked twice";
  } catch (const system::KTSysError& e) {
    EXPECT_EQ(e.Code(), EDEADLK);
    // rfind with position 0 tests for a prefix, so the system's own wording after the error number
    // is left open.
    EXPECT_EQ(Text(e.What()).rfind("pthread_mutex_lock() failed <" + std::to_string(EDEADLK), 0),
              0u)
        << Text(e.What());
  }
  EXPECT_EQ(mutex.Count(), 1);
}

TEST_F(MutexTest, ExcludesOtherThreads) {
  for (int type : {PTHREAD_MUTEX_NORMAL, PTHREAD_MUTEX_ERRORCHECK, PTHREAD_MUTEX_RECURSIVE}) {
    KTMutex mutex(type);
    long guarded = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 5000; ++i) {
          KTMutex::Scope lock(mutex);
          // A plain read followed by a write, with no atomic. If two threads were ever inside
          // together, updates would be lost and the total would fall short of 8 * 5000 = 40000.
          guarded = guarded + 1;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(guarded, 40000) << type;
  }
}

TEST_F(MutexTest, AnUnknownTypeIsRefused) {
  EXPECT_THROW(KTMutex mutex(12345), system::KTSysError);
}

// The engine keeps its mutexes in static storage, built before main.
KTMutex gStaticMutex(PTHREAD_MUTEX_RECURSIVE);

TEST_F(MutexTest, WorksFromStaticStorage) {
  KTMutex::Scope outer(gStaticMutex);
  KTMutex::Scope inner(gStaticMutex);
  EXPECT_EQ(gStaticMutex.Count(), 2);
}

TEST(SpinLockTest, ScopeHoldsTheLockForItsLength) {
  OSSpinLock lock = OS_SPINLOCK_INIT;
  {
    thread::KTSpinLock::Scope scope(lock);
    // The try fails although this same thread holds the lock: a spin lock has no owner and cannot
    // be taken twice.
    EXPECT_FALSE(OSSpinLockTry(&lock));
  }
  // Success shows that the scope released the lock, but also takes it again, hence the unlock that
  // follows.
  EXPECT_TRUE(OSSpinLockTry(&lock));
  OSSpinLockUnlock(&lock);
}

}  // namespace
}  // namespace ktfoundation
