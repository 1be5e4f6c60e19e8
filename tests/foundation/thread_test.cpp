// Library threads: starting, names, joins, priority, sleeping, the runnables and the per-thread
// record's finalisation at thread exit.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/system/KTSysError.h"
#include "foundation/thread/IKTRunnable.h"
#include "foundation/thread/IKTThread.h"
#include "foundation/thread/KTSynchronized.h"
#include "foundation/thread/MemberFunctor.h"
#include "foundation/thread/Runnable.h"
#include "foundation/util/IKTLog.h"
#include "foundation/util/KTLog.h"
#include "foundation/util/StdStreamLog.h"
#include "foundation_test_support.h"
#include "thread_test_support.h"

namespace ktfoundation {
namespace {

using base::IKTAutoReleasePool;
using testing_support::Eventually;
using testing_support::PoolTest;
using testing_support::SecondsSince;
using testing_support::Str;
using testing_support::Text;
using thread::IKTThread;
using thread::KTSynchronized;
using thread::impl::Runnable;

// Runs library threads and checks what other threads can observe of them: names, liveness, joins,
// priority, thread-local values and the order of teardown at exit. Most cases start a body that
// writes to locals captured by reference and join it before reading them, so the join is both the
// wait and what makes plain variables readable. Gate holds a body at a known point while the test
// looks at the live thread. Small counted types record from their destructors when a pool or map
// lets them go. Cases that need a process of their own, or that end one, run as death tests.
class ThreadTest : public PoolTest {};

// A gate that a runnable waits at until the test opens it.
class Gate {
 public:
  // The flag changes under the same monitor that Pass() tests it under, so no waiter can miss the
  // change between its test and its wait. NotifyAll frees every waiter, which the test with 64
  // threads at one gate relies on.
  void Open() {
    KTSynchronized lock(this);
    open_ = true;
    lock.NotifyAll();
  }
  // Returns at once when the gate is already open, as nothing shuts it again. The loop tests the
  // flag after each wake-up, so a wake-up without Open() lets nobody through.
  void Pass() {
    KTSynchronized lock(this);
    while (!open_) lock.Wait();
  }

 private:
  bool open_ = false;
};

std::string OsThreadName() {
  // Linux needs a buffer of at least 16 bytes here, for 15 characters and the terminator. The
  // zeroed array gives an empty name if the call fails.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

TEST_F(ThreadTest, SpawnRunsTheRunnableOnANamedThread) {
  std::string osName;
  IKTThread* self = nullptr;
  bool main = true;
  IKTThread* thread = IKTThread::Spawn(new Runnable([&] {
                                         osName = OsThreadName();
                                         self = IKTThread::Self();
                                         main = IKTThread::IsMain();
                                       }),
                                       Str("worker-thread-name"), 0, true);
  // The body writes three plain locals, so they may be read only after this join. It works
  // although the thread was started detached (the last argument).
  thread->Join();
  EXPECT_FALSE(thread->IsAlive());
  EXPECT_EQ(self, thread);
  EXPECT_FALSE(main);
  // The library keeps all 18 characters of the name, whereas the system's copy is cut to 15, hence
  // the two different expected texts.
  EXPECT_EQ(Text(thread->Name()), "worker-thread-name");
  EXPECT_EQ(osName, "worker-thread-n") << "Linux keeps 15 bytes of it";
  EXPECT_TRUE(IKTAutoReleasePool::Contains(thread)) << "autoreleased";
  EXPECT_NE(thread->Runnable(), nullptr);
}

TEST_F(ThreadTest, NullRunnablesAndNamesAreRefused) {
  EXPECT_THROW(IKTThread::Spawn(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTThread::Spawn(nullptr, Str("x"), 0, true), base::KTNullPtr);
  bool ran = false;
  // The runnable is valid here, so the null name alone causes the throw. The refusal has to come
  // before a thread exists, as a started body would set ran.
  EXPECT_THROW(IKTThread::Spawn(new Runnable([&ran] { ran = true; }), nullptr, 0, true),
               base::KTNullPtr);
  EXPECT_FALSE(ran);
}

TEST_F(ThreadTest, TheMainThreadIsAdoptedAsMain) {
  // An ASSERT, because the checks below make sense only on the main thread.
  ASSERT_TRUE(IKTThread::IsMain());
  IKTThread* main = IKTThread::Self();
  EXPECT_EQ(Text(main->Name()), "Main");
  EXPECT_EQ(IKTThread::Self(), main);
  EXPECT_TRUE(main->IsAlive());
  // The main thread was adopted and not spawned, so it has no runnable to show.
  EXPECT_EQ(main->Runnable(), nullptr);
  main->Join();  // on itself: at once
}

TEST_F(ThreadTest, JoinWaitsForTheEndAndTimedJoinsGiveUp) {
  Gate gate;
  std::atomic<bool> finished{false};
  IKTThread* thread = IKTThread::Spawn(new Runnable([&] {
    gate.Pass();
    finished = true;
  }));
  EXPECT_TRUE(thread->IsAlive());
  // The body is parked at the gate, so this join can end only through its limit: at least 0.05 s
  // pass and the thread is still alive afterwards.
  const auto start = std::chrono::steady_clock::now();
  thread->Join(0.05);
  EXPECT_GE(SecondsSince(start), 0.05);
  EXPECT_TRUE(thread->IsAlive());
  // None of these limits waits at all. The gate is still shut, so a join that took zero, a
  // negative number or NaN as "no limit" would hang here.
  for (double nothing : {0.0, -1.0, std::nan("")}) thread->Join(nothing);
  gate.Open();
  // 1e300 seconds fit in no system time structure. The limit has to act as a very long wait; if it
  // wrapped round to a moment already past, the join could return before finished is set.
  thread->Join(1e300);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(thread->IsAlive());
  // Joining a thread that has ended returns again, in both forms.
  thread->Join();
  thread->JoinUntilThreadTerminates();
}

TEST_F(ThreadTest, JoinsOnTheThreadItself) {
  double timed = 0;
  IKTThread* thread = IKTThread::Spawn(new Runnable([&timed] {
    IKTThread* self = IKTThread::Self();
    // Without a limit, a join on the calling thread returns at once, since waiting for its own end
    // could never finish.
    self->Join();
    self->JoinUntilThreadTerminates();
    const auto start = std::chrono::steady_clock::now();
    // With a limit, the self-join lasts the whole time: the thread cannot end while it waits, so
    // 0.2 s must pass.
    self->Join(0.2);
    timed = SecondsSince(start);
  }));
  thread->Join();
  EXPECT_GE(timed, 0.2);
}

TEST_F(ThreadTest, JoinableThreadsAreJoinedOnceAndDetachedOnesNever) {
  // The thread sanitizer reports a joinable thread that is never joined, the address sanitizer
  // a double join.
  std::vector<IKTThread*> threads;
  for (bool detached : {false, true, false}) {
    threads.push_back(IKTThread::Spawn(new Runnable([] {}), Str(detached ? "detached" : "joinable"),
                                       0, detached));
  }
  // The second call has to notice that the first one already joined the system thread and return
  // without joining it again. The detached thread in the middle takes the same two calls, with
  // nothing to join at system level.
  for (IKTThread* thread : threads) {
    thread->JoinUntilThreadTerminates();
    thread->JoinUntilThreadTerminates();
    EXPECT_FALSE(thread->IsAlive());
  }
  // Only Join()ed: detached when the object goes.
  IKTThread::Spawn(new Runnable([] {}), Str("joined-only"), 0, false)->Join();
}

TEST_F(ThreadTest, SpawnedThreadsSeeTheirHandleAtOnce) {
  // A thread that joins itself before its creator has stored the handle would wait for ever.
  constexpr int kThreads = 32;
  std::atomic<int> done{0};
  std::vector<IKTThread*> threads;
  // Even numbers are detached and odd ones joinable, 16 of each, so both ways of starting are
  // covered.
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(IKTThread::Spawn(new Runnable([&done] {
                                         IKTThread::Self()->Join();
                                         IKTThread::Self()->JoinUntilThreadTerminates();
                                         ++done;
                                       }),
                                       Str("self-joiner"), 0, i % 2 == 0));
  }
  for (IKTThread* thread : threads) thread->JoinUntilThreadTerminates();
  // Reaches 32 only if every body got past both of its self-joins.
  EXPECT_EQ(done, kThreads);
}

TEST_F(ThreadTest, SetNameKeepsACopy) {
  Gate gate;
  IKTThread* thread = IKTThread::Spawn(new Runnable([&gate] { gate.Pass(); }));
  // Taken without a Retain, so reading it after the renaming works only if SetName() leaves the
  // old string alive.
  data::IKTString* before = thread->Name();
  thread->SetName(Str("renamed"));
  EXPECT_EQ(Text(thread->Name()), "renamed");
  EXPECT_NE(Text(before), "renamed") << "the old name stays valid";
  EXPECT_THROW(thread->SetName(nullptr), base::KTNullPtr);
  // The body is held until here so that the renaming happens on a running thread. Without this the
  // join below would never return.
  gate.Open();
  thread->Join();
}

TEST_F(ThreadTest, PriorityIsScaledToItsPolicysRange) {
  IKTThread* self = IKTThread::Self();
  EXPECT_EQ(self->Priority(), 0) << "the ordinary policy has a single priority";
  // 0 and 1 are the two ends of the accepted range. The ordinary policy's lowest and highest
  // priority are the same on Linux, so both scale to one value, which reads back as 0.
  self->SetPriority(0);
  self->SetPriority(1);
  EXPECT_EQ(self->Priority(), 0);
  for (double bad : {1.5, -0.1, std::nan("")}) {
    try {
      self->SetPriority(bad);
      ADD_FAILURE() << bad;
    } catch (const base::KTIllegalArgument& e) {
      // NaN may print as "nan" or "-nan", so for it only the throw is checked. For 1.5 the
      // expected text is "Bad priority: 1.500000", as %f writes six decimals.
      if (!std::isnan(bad)) {
        char expected[64];
        snprintf(expected, sizeof expected, "Bad priority: %f", bad);
        EXPECT_EQ(Text(e.What()), expected);
      }
    }
  }
}

TEST_F(ThreadTest, ThreadLocalMapIsTheThreadsOwnAndClearedAfterTheBody) {
  struct Value : public IKTType {
    explicit Value(std::atomic<bool>* released) : released_(released) {}
    ~Value() override { *released_ = true; }
    std::atomic<bool>* released_;
  };
  std::atomic<bool> released{false};
  bool sameMap = false;
  bool heldDuringBody = false;
  IKTThread* thread = IKTThread::Spawn(new Runnable([&] {
    data::IKTMutableMap* map = IKTThread::Self()->ThreadLocalMap();
    sameMap = map == IKTThread::Self()->ThreadLocalMap();
    // Adopt takes over the reference that new gives, so the count is one until the map adds its
    // own.
    base::KTRef<Value> value = base::KTRef<Value>::Adopt(new Value(&released));
    map->Set(Str("key"), value.Get());
    // Drops the body's own reference. From here the map alone keeps the value alive, and released
    // staying false shows that it retained it.
    value = nullptr;
    heldDuringBody = !released;
  }));
  thread->Join();
  EXPECT_TRUE(sameMap);
  EXPECT_TRUE(heldDuringBody);
  // The map has let the value go by the time Join() returns: it is cleared before waiting threads
  // are told of the end.
  EXPECT_TRUE(released);
}

// A counted object with a member function for MemberFunctor.
class Worker : public IKTType {
 public:
  // The counter belongs to the test and has to outlive the worker.
  explicit Worker(std::atomic<int>* calls) : calls_(calls) {}
  void Work() { ++*calls_; }

 private:
  std::atomic<int>* calls_;
};

TEST_F(ThreadTest, MemberFunctorsKeepTheirObjectUntilTheRunnableGoes) {
  std::atomic<int> calls{0};
  // The test owns this first reference until the Release() at the end, so the counts below can be
  // read without the object vanishing.
  Worker* worker = new Worker(&calls);
  {
    // An inner pool takes the autoreleased runnable and thread, so that Dispose() lets them go at
    // a known point and not at the end of the test.
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    auto* runnable = new Runnable(thread::impl::MemberFunctor<Worker>(worker, &Worker::Work));
    EXPECT_TRUE(IKTAutoReleasePool::Contains(runnable)) << "autoreleased by its constructor";
    // One reference is the test's and one belongs to the functor inside the runnable. The
    // temporary functor it was copied or moved from has already given up its share.
    EXPECT_EQ(worker->RetainCount(), 2);
    IKTThread::Spawn(runnable, Str("member"), 0, false)->JoinUntilThreadTerminates();
    EXPECT_EQ(calls, 1);
    // The thread has ended, so nothing else holds the runnable. Disposing the pool destroys it
    // with its functor, and the count falls from 2 to 1.
    pool->Dispose();
  }
  EXPECT_EQ(worker->RetainCount(), 1);
  worker->Release();
}

// The body's failure is logged; its thread ends normally and the process goes on.
TEST(ThreadDeathTest, ExceptionsFromTheBodyAreLogged) {
  KT_THREADSAFE_DEATH_TESTS();
  EXPECT_EXIT(
      {
        IKTAutoReleasePool::Create();
        IKTThread::Spawn(new Runnable([] { base::KTIllegalState::Throw("broken %d", 1); }),
                         Str("library"), 0, false)
            ->JoinUntilThreadTerminates();
        IKTThread::Spawn(new Runnable([] { throw std::runtime_error("standard"); }),
                         Str("standard"), 0, false)
            ->JoinUntilThreadTerminates();
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "[-0-9: ]+ : ERROR IKTException in thread \"library\"\n"
      "[-0-9: ]+ : ERROR ktfoundation::base::KTIllegalState: broken 1\nTrace: [^\n]*\n"
      "(.*\n)*"
      "[-0-9: ]+ : ERROR std::exception in thread \"standard\": standard\n");
}

// An int is neither a library exception nor a std::exception. Unlike those two, it is not merely
// logged: the process ends with a fatal message naming the thread.
TEST(ThreadDeathTest, AnUnknownExceptionEndsTheProcess) {
  KT_THREADSAFE_DEATH_TESTS();
  EXPECT_DEATH(
      {
        IKTAutoReleasePool::Create();
        IKTThread::Spawn(new Runnable([] { throw 42; }), Str("unknown"), 0, false)
            ->JoinUntilThreadTerminates();
      },
      "FATAL Unknown uncaught exception in thread \"unknown\"");
}

// Exit code 0 when the names of a fresh process count from 1, for started and adopted threads.
int NamesFromTheCounter() {
  // The counter belongs to the process, so this has to run before anything else there takes a
  // generated name. Each failing step returns its own code, 10 to 14, which tells from the exit
  // status where it stopped.
  IKTAutoReleasePool::Create();
  IKTThread* first = IKTThread::Spawn(new Runnable([] {}));
  if (Text(first->Name()) != "KTThread-1") return 10;
  std::string adopted;
  std::thread([&adopted] {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    // Self() on a thread the library did not start makes a record for it, and that record takes
    // the next number.
    adopted = Text(IKTThread::Self()->Name());
    pool->Dispose();
  }).join();
  if (adopted != "KTThread-2") return 11;
  try {
    // A refused Spawn must not use up a number: the next thread is expected to be KTThread-3, not
    // KTThread-4.
    IKTThread::Spawn(nullptr);
    return 12;
  } catch (const base::KTNullPtr&) {
  }
  if (Text(IKTThread::Spawn(new Runnable([] {}))->Name()) != "KTThread-3") return 13;
  if (Text(IKTThread::Self()->Name()) != "Main") return 14;
  return 0;
}

TEST(ThreadDeathTest, GeneratedNamesCountFromOne) {
  KT_THREADSAFE_DEATH_TESTS();
  EXPECT_EXIT(_exit(NamesFromTheCounter()), ::testing::ExitedWithCode(0), "");
}

// Exit code 0 when a sleep interrupted by signals still lasted its whole time.
int SleepThroughSignals() {
  struct sigaction action = {};
  // The handler does nothing but has to exist: an ignored signal would not interrupt the sleep,
  // and the default action would end the process.
  action.sa_handler = [](int) {};
  sigaction(SIGUSR1, &action, nullptr);  // no SA_RESTART: nanosleep answers EINTR
  // Taken here, because pthread_self() inside the lambda would name the interrupting thread.
  const pthread_t sleeper = pthread_self();
  std::atomic<bool> stop{false};
  std::thread interrupter([&] {
    // A signal every 20 ms gives about ten interruptions within the 0.2 s. A sleep that gave up at
    // the first one would measure far less and return 1.
    while (!stop) {
      pthread_kill(sleeper, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  IKTThread::Sleep(0.2);
  // Measured before the interrupter is stopped, so that waiting for it does not count as sleep.
  const double slept = SecondsSince(start);
  stop = true;
  interrupter.join();
  return slept >= 0.2 ? 0 : 1;
}

// The signal handler is process-wide, so it is installed in a child and leaves the other tests
// alone.
TEST(ThreadDeathTest, SleepResumesAfterSignals) {
  KT_THREADSAFE_DEATH_TESTS();
  EXPECT_EXIT(_exit(SleepThroughSignals()), ::testing::ExitedWithCode(0), "");
}

TEST_F(ThreadTest, SleepOfNoLengthReturnsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  for (double nothing : {0.0, -1.0, std::nan("")}) IKTThread::Sleep(nothing);
  IKTThread::Sleep(0.01);
  EXPECT_GE(SecondsSince(start), 0.01);
  // The upper bound is wide enough for a busy machine, yet shows a sleep that took one of the
  // empty lengths for a long one.
  EXPECT_LT(SecondsSince(start), 10.0);
}

// Notes, when the pool of an ending thread releases it, whether its thread was still alive.
class AliveProbe : public IKTType {
 public:
  // The probe keeps its own reference, because its destructor asks the thread object after the
  // library may have dropped its own.
  AliveProbe(IKTThread* thread, std::atomic<int>* seen) : thread_(thread), seen_(seen) {
    IKTType::Retain(thread_);
  }
  ~AliveProbe() override {
    *seen_ = thread_->IsAlive() ? 1 : 0;
    thread_->Release();
  }

 private:
  IKTThread* thread_;
  std::atomic<int>* seen_;
};

TEST_F(ThreadTest, AtThreadExitTheThreadIsFinalisedBeforeItsPools) {
  // -1 means that the probe was never destroyed; its destructor writes 1 for a living thread and 0
  // for an ended one.
  std::atomic<int> aliveAtPoolDrain{-1};
  bool aliveForWaiter = true;
  IKTThread* adopted = nullptr;
  Gate adoptedGate;
  std::thread foreign([&] {
    // Pools left open: the thread's exit drains them after finalising the thread object.
    IKTAutoReleasePool::Create();
    IKTAutoReleasePool::Create();
    adopted = IKTThread::Self();
    (new AliveProbe(adopted, &aliveAtPoolDrain))->AutoRelease();
    // This reference is for the test thread, which uses the object after the foreign thread is
    // gone. It has to be taken before the gate opens. The gate's monitor also makes the plain
    // pointer visible to the waiter.
    IKTType::Retain(adopted);
    adoptedGate.Open();
  });
  adoptedGate.Pass();
  adopted->Join();
  aliveForWaiter = adopted->IsAlive();
  // Join() above waits only for the thread object to be finalised, and the pools drain after that.
  // Only this system-level join guarantees that the probe has written its answer.
  foreign.join();
  EXPECT_FALSE(aliveForWaiter);
  EXPECT_EQ(aliveAtPoolDrain, 0);
  adopted->Release();
}

TEST_F(ThreadTest, AtThreadExitEveryOpenPoolIsDrainedInnermostFirst) {
  struct Logged : public IKTType {
    Logged(std::vector<int>* log, int id) : log_(log), id_(id) {}
    ~Logged() override { log_->push_back(id_); }
    std::vector<int>* log_;
    int id_;
  };
  // A plain vector is enough: one thread writes it, and the join comes before the read.
  std::vector<int> log;
  std::thread([&log] {
    IKTAutoReleasePool::Create();
    (new Logged(&log, 0))->AutoRelease();
    // Each new pool nests in the one before, and AutoRelease() goes to the innermost. Object 0
    // thus lies in the outermost pool and object 2 in the last, which drains first.
    IKTAutoReleasePool::Create();
    (new Logged(&log, 1))->AutoRelease();
    IKTAutoReleasePool::Create();
    (new Logged(&log, 2))->AutoRelease();
  }).join();
  EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
}

TEST_F(ThreadTest, ManyThreadsStartAndEndTogether) {
  constexpr int kThreads = 64;
  std::atomic<int> ran{0};
  Gate gate;
  std::vector<IKTThread*> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(IKTThread::Spawn(new Runnable([&] {
      gate.Pass();
      // Makes each of the 64 threads create and clear a map of its own, at about the same time as
      // the others.
      IKTThread::Self()->ThreadLocalMap()->Set(Str("n"), Str("v"));
      ++ran;
    })));
  }
  gate.Open();
  for (IKTThread* thread : threads) thread->Join();
  EXPECT_EQ(ran, kThreads);
  for (IKTThread* thread : threads) EXPECT_FALSE(thread->IsAlive());
}

// Asks for its thread when it is destroyed, as any destructor may.
class SelfAsker : public IKTType {
 public:
  explicit SelfAsker(IKTThread** answered) : answered_(answered) {}
  // Runs while the pools drain, when the first thread object is already finalised. The reference
  // taken here is passed to the test, which releases it.
  ~SelfAsker() override { *answered_ = IKTThread::Retain(IKTThread::Self()); }

 private:
  IKTThread** answered_;
};

TEST_F(ThreadTest, AThreadAskedForWhileTheEndingThreadsPoolsDrainEndsToo) {
  IKTThread* first = nullptr;
  IKTThread* asked = nullptr;
  std::thread foreign([&] {
    // Gives the thread a first record, so that there is one to finalise before the pool destroys
    // the asker.
    first = IKTType::Retain(IKTThread::Self());
    IKTAutoReleasePool::Create();
    (new SelfAsker(&asked))->AutoRelease();
  });
  foreign.join();
  // Null would mean that the asker's destructor never ran; stopping here keeps the lines below
  // from using it.
  ASSERT_NE(asked, nullptr);
  // The thread object asked for after the first one was finalised: it has ended as well, so a
  // join on it returns.
  EXPECT_FALSE(first->IsAlive());
  EXPECT_FALSE(asked->IsAlive());
  // If the second record were never marked as ended, the join would use up its 5 s and break the 1
  // s bound.
  const auto start = std::chrono::steady_clock::now();
  asked->Join(5.0);
  EXPECT_LT(SecondsSince(start), 1.0);
  first->Release();
  asked->Release();
}

TEST_F(ThreadTest, ThePriorityOfAnEndedDetachedThreadIsNotLookedUp) {
  IKTThread* ended = IKTThread::Spawn(new Runnable<std::function<void()>>([] {}));
  // Keeps the thread object usable for the calls below, whatever the thread itself lets go at its
  // end.
  IKTType::Retain(ended);
  ended->Join();
  // The system may hand the ended thread's handle to the next thread it starts: one is kept
  // alive meanwhile, which the ended thread's handle must not reach.
  Gate gate;
  std::thread next([&gate] { gate.Pass(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  struct Case {
    // Serves twice: as the label of a failure and as the start of the expected message.
    const char* call;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"pthread_getschedparam", [ended] { ended->Priority(); }},
      {"pthread_setschedparam", [ended] { ended->SetPriority(0.5); }},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.call << " answered for an ended thread";
    } catch (const system::KTSysError& e) {
      EXPECT_EQ(e.Code(), ESRCH) << c.call;
      // Searching backwards from position 0 tests for a prefix, such as "pthread_getschedparam()
      // failed <3: ", where 3 is ESRCH on Linux. The system's own wording after it is left open.
      EXPECT_EQ(Text(e.What()).rfind(std::string(c.call) + "() failed <3: ", 0), 0u)
          << Text(e.What());
    }
  }
  // Opened only after both calls, so that the other thread was alive during them, and before its
  // join, which would otherwise never return.
  gate.Open();
  next.join();
  ended->Release();
}

// pthread_exit or a cancellation reaches the library as an exception that must go on: a handler
// that keeps it ends the whole process.
class ExitingWhenDescribed : public IKTType {
 public:
  // Ends the thread from within the formatting of an object. On Linux with glibc this unwinds
  // through the callers like an exception, and 7 is what pthread_join() has to deliver.
  void Describe(data::IKTStringAppender&) override { pthread_exit(reinterpret_cast<void*>(7)); }
};

class ExitingChannel : public io::IKTChannel {
 public:
  size_t Read(void*, size_t) override { return 0; }
  // Needs no return value, as pthread_exit() does not come back.
  size_t Write(const void*, size_t) override { pthread_exit(reinterpret_cast<void*>(7)); }
  void Close() override {}
  int OSHandle() override { return -1; }
};

TEST(ThreadEndTest, TheEndOfAThreadGoesThroughLogsAndMonitors) {
  KT_THREADSAFE_DEATH_TESTS();
  struct Case {
    const char* name;
    void* (*body)(void*);
    // What pthread_join() must hand back: 7 for the bodies that exit by themselves,
    // PTHREAD_CANCELED for those ended from outside. A body that ran on to its return would give
    // null.
    void* result;
  };
  const Case cases[] = {
      {"described in a log line",
       [](void*) -> void* {
         IKTAutoReleasePool::Create();
         util::IKTLog::StdErrLog()->Log(util::IKTLog::kError, "%@", new ExitingWhenDescribed);
         return nullptr;
       },
       reinterpret_cast<void*>(7)},
      {"shown",
       [](void*) -> void* {
         IKTAutoReleasePool::Create();
         util::KTLog::Show(new ExitingWhenDescribed);
         return nullptr;
       },
       reinterpret_cast<void*>(7)},
      {"written by a log",
       [](void*) -> void* {
         IKTAutoReleasePool::Create();
         util::StdStreamLog* log = new util::StdStreamLog(new ExitingChannel);
         log->Log(util::IKTLog::kError, "line");
         return nullptr;
       },
       reinterpret_cast<void*>(7)},
      {"cancelled in a monitor",
       [](void*) -> void* {
         // Only the address matters, as the key of the monitor. Nobody notifies it, so the loop
         // ends through the cancellation alone.
         static int address;
         KTSynchronized lock(&address);
         for (;;) lock.Wait();
       },
       PTHREAD_CANCELED},
      {"cancelled in a join",
       [](void*) -> void* {
         IKTAutoReleasePool::Create();
         Gate never;
         IKTThread::Spawn(new Runnable<std::function<void()>>([&never] { never.Pass(); }))->Join();
         return nullptr;
       },
       PTHREAD_CANCELED},
  };
  // Each case has its own child, since a swallowed exit ends the whole process. The child's status
  // is 0 for the expected result, 1 for another one and 2 if the thread could not be started.
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          pthread_t thread;
          if (pthread_create(&thread, nullptr, c.body, nullptr) != 0) _exit(2);
          if (c.result == PTHREAD_CANCELED) {
            // Gives the body 50 ms to reach its wait, so that the cancellation arrives there and
            // not during the start.
            usleep(50 * 1000);
            pthread_cancel(thread);
          }
          void* result = nullptr;
          pthread_join(thread, &result);
          _exit(result == c.result ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
  }
}

}  // namespace
}  // namespace ktfoundation
