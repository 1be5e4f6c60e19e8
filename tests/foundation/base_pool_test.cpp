// Autorelease pools and the per-thread record.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/base/AutoReleasePool.h"
#include "foundation/base/IKTAllocator.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/IKTType.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/thread/TLS.h"
#include "foundation/util/IKTLog.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using base::IKTAutoReleasePool;

// Records the order in which objects are released.
class Logged : public IKTType {
 public:
  // The log is borrowed and must outlive the object, which writes to it on destruction.
  Logged(std::vector<int>* log, int id) : log_(log), id_(id) {}
  ~Logged() override { log_->push_back(id_); }
  int id() const { return id_; }

 private:
  std::vector<int>* log_;
  int id_;
};

// Raises from its destructor.
class Throwing : public IKTType {
 public:
  Throwing() {}
  // Destructors are noexcept by default, and an exception leaving one would end the process at
  // once. With `noexcept(false)` it can travel out to the pool that is draining.
  ~Throwing() noexcept(false) override { base::KTIllegalState::Throw("destructor"); }
};

// Autoreleases a new object while it is being destroyed.
class Spawner : public IKTType {
 public:
  explicit Spawner(std::vector<int>* log) : log_(log) {}
  ~Spawner() override {
    (new Logged(log_, 99))->AutoRelease();
    // Written after the autorelease, so a log of 99, 98 means the new object died within that
    // call. Had it waited in the pool, 98 would come first.
    log_->push_back(98);
  }

 private:
  std::vector<int>* log_;
};

// Runs code that opens and disposes a pool of its own while it is being destroyed, then
// autoreleases a new object.
class PoolUser : public IKTType {
 public:
  explicit PoolUser(std::vector<int>* log) : log_(log) {}
  ~PoolUser() override {
    // Closing this pool must make the one being drained current again, or the autorelease below
    // would go to the wrong place.
    IKTAutoReleasePool::Create()->Dispose();
    (new Logged(log_, 97))->AutoRelease();
    log_->push_back(96);
  }

 private:
  std::vector<int>* log_;
};

// The pool takes over the only reference, so the returned pointer is borrowed and stays valid
// until that pool drains.
Logged* Autoreleased(std::vector<int>* log, int id) {
  Logged* object = new Logged(log, id);
  object->AutoRelease();
  return object;
}

// Runs the test body on a fresh thread, so that it starts without any pool.
template <typename Body>
void OnNewThread(Body body) {
  std::thread thread(body);
  // Joining before returning lets the body capture the caller's locals by reference. Whatever the
  // thread does on its way out has also happened by then.
  thread.join();
}

TEST(PoolTest, DrainsNewestBlockFirstInOrderOfAdding) {
  OnNewThread([] {
    std::vector<int> log;
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    // A block holds 127 objects, so 300 of them fill two blocks (0 to 126 and 127 to 253) and
    // leave 254 to 299 in a third.
    for (int i = 0; i < 300; ++i) Autoreleased(&log, i);
    EXPECT_EQ(IKTAutoReleasePool::Count(), 300);
    pool->Dispose();
    ASSERT_EQ(log.size(), 300u);
    // Blocks are drained from newest to oldest, but each from its first entry to its last, so the
    // result is not a plain reversal.
    std::vector<int> expected;
    for (int i = 254; i < 300; ++i) expected.push_back(i);  // the newest block: 46 objects
    for (int i = 127; i < 254; ++i) expected.push_back(i);
    for (int i = 0; i < 127; ++i) expected.push_back(i);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(IKTAutoReleasePool::Count(), 0);
  });
}

// Lets threads take their steps in a fixed order.
class Turns {
 public:
  // Blocks until exactly this number comes up. The condition is tested before sleeping and after
  // each wake-up, so a Pass that came earlier is not missed.
  void Take(int turn) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return current_ == turn; });
  }
  // Wakes all waiters, and those whose number has not come go back to sleep. The caller is not
  // checked, so a thread should pass only the turn it took.
  void Pass() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++current_;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Read and changed only while mutex_ is held.
  int current_ = 0;
};

TEST(PoolTest, NestedPoolsOfDifferentThreadsAreIndependent) {
  std::vector<int> logA, logB;
  Turns turns;
  // Written by thread a in turn 0 and read by thread b in turn 1. The lock inside Turns orders the
  // two accesses, so a plain pointer is enough.
  Logged* a1 = nullptr;
  // Thread a takes the even turns and b the odd ones, so both have pools open at the same time
  // while only one of them acts.
  std::thread a([&] {
    turns.Take(0);
    IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
    Autoreleased(&logA, 0);
    IKTAutoReleasePool* nested = IKTAutoReleasePool::Create();
    a1 = Autoreleased(&logA, 1);
    EXPECT_EQ(IKTAutoReleasePool::Level(), 2);
    turns.Pass();

    turns.Take(2);
    EXPECT_EQ(IKTAutoReleasePool::Level(), 2);
    EXPECT_EQ(IKTAutoReleasePool::Count(), 1);
    nested->Dispose();
    EXPECT_EQ(logA, (std::vector<int>{1}));
    turns.Pass();

    turns.Take(4);
    EXPECT_EQ(IKTAutoReleasePool::Level(), 1);
    root->Dispose();
    EXPECT_EQ(logA, (std::vector<int>{1, 0}));
  });
  std::thread b([&] {
    turns.Take(1);
    IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
    Autoreleased(&logB, 0);
    EXPECT_EQ(IKTAutoReleasePool::Level(), 1);
    EXPECT_EQ(IKTAutoReleasePool::Count(), 1);
    // The object is still alive here, as its pool is drained in turn 2, but it sits in the other
    // thread's pool.
    EXPECT_FALSE(IKTAutoReleasePool::Contains(a1));
    turns.Pass();

    turns.Take(3);
    EXPECT_TRUE(logB.empty()) << "the other thread's pool released only its own objects";
    IKTAutoReleasePool::Create();
    Autoreleased(&logB, 1);
    // The nested pool was never disposed by hand. Disposing the root closes it first, which puts 1
    // before 0 in the log.
    root->Dispose();
    EXPECT_EQ(logB, (std::vector<int>{1, 0}));
    EXPECT_EQ(IKTAutoReleasePool::Level(), 0);
    turns.Pass();
  });
  a.join();
  b.join();
}

TEST(PoolTest, RootPoolIsReusedAndLevelsCount) {
  OnNewThread([] {
    EXPECT_EQ(IKTAutoReleasePool::Level(), 0);
    IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
    EXPECT_EQ(IKTAutoReleasePool::Level(), 1);
    IKTAutoReleasePool* nested = IKTAutoReleasePool::Create();
    EXPECT_NE(nested, root);
    EXPECT_EQ(IKTAutoReleasePool::Level(), 2);
    nested->Dispose();
    EXPECT_EQ(IKTAutoReleasePool::Level(), 1);
    root->Dispose();
    EXPECT_EQ(IKTAutoReleasePool::Level(), 0);
    // A disposed root is kept by its thread and handed out again by the next Create, hence the
    // same address.
    EXPECT_EQ(IKTAutoReleasePool::Create(), root);
    root->Dispose();
  });
}

TEST(PoolTest, DisposingAnOuterPoolDisposesInnerOnesFirst) {
  OnNewThread([] {
    std::vector<int> log;
    IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
    Autoreleased(&log, 0);
    IKTAutoReleasePool* a = IKTAutoReleasePool::Create();
    Autoreleased(&log, 1);
    IKTAutoReleasePool::Create();  // B, left open
    Autoreleased(&log, 2);
    Autoreleased(&log, 3);
    // Closing A first closes B, which releases 2 and 3 in order of adding, and then releases A's
    // own 1. Object 0 stays in the root until that is disposed.
    a->Dispose();
    EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(base::AutoReleasePool::Current(), root);
    EXPECT_EQ(IKTAutoReleasePool::Level(), 1);
    root->Dispose();
    EXPECT_EQ(log, (std::vector<int>{2, 3, 1, 0}));
  });
}

TEST(PoolTest, AutoreleaseDuringDrainReleasesAtOnce) {
  OnNewThread([] {
    std::vector<int> log;
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    (new Spawner(&log))->AutoRelease();
    pool->Dispose();
    EXPECT_EQ(log, (std::vector<int>{99, 98}));
  });
}

TEST(PoolTest, APoolOpenedWhileTheRootDrainsIsNestedInIt) {
  // Declared outside the thread's body because the last entries are written while the thread ends,
  // after the body's own locals are gone.
  std::vector<int> log;
  OnNewThread([&log] {
    IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
    (new PoolUser(&log))->AutoRelease();
    Autoreleased(&log, 1);
    // PoolUser goes first: it opens and closes its inner pool, its new object is released at once
    // (97), and it logs 96. The drain then moves on to object 1.
    root->Dispose();
    EXPECT_EQ(log, (std::vector<int>{97, 96, 1}));
    EXPECT_EQ(IKTAutoReleasePool::Level(), 0);
    EXPECT_EQ(IKTAutoReleasePool::Create(), root);
    root->Dispose();
    // A closed root pool still holds what is autoreleased; the thread's end drains it.
    (new PoolUser(&log))->AutoRelease();
  });
  // The second 97, 96 comes from the PoolUser that was autoreleased after the root had been
  // closed.
  EXPECT_EQ(log, (std::vector<int>{97, 96, 1, 97, 96}));
}

TEST(PoolTest, TraverseContainsAndTempMemory) {
  OnNewThread([] {
    std::vector<int> log;
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    Logged* outer = Autoreleased(&log, 0);
    IKTAutoReleasePool* inner = IKTAutoReleasePool::Create();
    Logged* first = Autoreleased(&log, 1);
    Autoreleased(&log, 2);
    struct Collect : IKTAutoReleasePool::IVisitor {
      std::vector<int> ids;
      bool Accept(IKTType* object) override {
        // The cast holds only while the pool contains nothing but Logged objects, so the walk has
        // to come before TempMemory adds its own entry.
        ids.push_back(static_cast<Logged*>(object)->id());
        return ids.size() < 2;
      }
    } visitor;
    IKTAutoReleasePool::Traverse(visitor);
    EXPECT_EQ(visitor.ids, (std::vector<int>{1, 2}));
    EXPECT_TRUE(IKTAutoReleasePool::Contains(first));
    EXPECT_FALSE(IKTAutoReleasePool::Contains(outer)) << "only the current pool's own objects";

    char* scratch =
        static_cast<char*>(IKTAutoReleasePool::TempMemory(64, base::IKTAllocator::Malloc()));
    scratch[63] = 'x';  // lives until the pool drains; the sanitizers see any overrun or leak
    // The two Logged objects and one entry that stands for the scratch block.
    EXPECT_EQ(IKTAutoReleasePool::Count(), 3);
    EXPECT_THROW(IKTAutoReleasePool::TempMemory(8, nullptr), base::KTNullPtr);
    inner->Dispose();
    pool->Dispose();
  });
}

TEST(PoolTest, ThreadExitDrainsTheCurrentPool) {
  std::vector<int> log;
  OnNewThread([&log] {
    // The pool is deliberately left open, with no pointer kept: the end of the thread has to drain
    // it.
    IKTAutoReleasePool::Create();
    Autoreleased(&log, 0);
    Autoreleased(&log, 1);
  });
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  OnNewThread([&log] {
    IKTAutoReleasePool::Create()->Dispose();  // the closed root is kept, and goes with the thread
  });
}

TEST(PoolTest, WithoutAPoolNothingIsTakenOver) {
  std::vector<int> log;
  Logged* object = new Logged(&log, 0);
  OnNewThread([object] {
    // With no pool on this thread the call leaves the count alone, so the reference stays with the
    // caller, who must still release it at the end of the test.
    object->AutoRelease();
    EXPECT_EQ(IKTAutoReleasePool::Count(), 0);
  });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(object->RetainCount(), 1);
  object->Release();
}

TEST(PoolTest, RootDisposeReleasesEverythingAndPassesTheFirstFailureOn) {
  OnNewThread([] {
    std::vector<int> log;
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    Autoreleased(&log, 0);
    (new Throwing())->AutoRelease();
    Autoreleased(&log, 1);
    // The exception raised between the two Logged objects does not stop the drain: 0 is released,
    // the failure is held back, 1 is released, and only then does Dispose raise it.
    EXPECT_THROW(pool->Dispose(), base::KTIllegalState);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    EXPECT_EQ(IKTAutoReleasePool::Level(), 0);
    EXPECT_EQ(IKTAutoReleasePool::Create(), pool) << "the root pool is still usable";
    pool->Dispose();
  });
}

TEST(PoolDeathTest, FailureWhileANestedPoolDrainsEndsTheProcess) {
  KT_THREADSAFE_DEATH_TESTS();
  // The statement runs in a child process, so its end does not take the test program along. Unlike
  // a root, a nested pool does not pass the exception on: the process stops with the message
  // matched here.
  EXPECT_DEATH(
      {
        IKTAutoReleasePool::Create();
        IKTAutoReleasePool* nested = IKTAutoReleasePool::Create();
        (new Throwing())->AutoRelease();
        nested->Dispose();
      },
      "Fatal error in ktfoundation::base::AutoReleasePool::~AutoReleasePool\\(\\)\n"
      "ktfoundation::base::KTIllegalState: destructor");
}

TEST(PoolDeathTest, DumpWritesTheOpenPool) {
  KT_THREADSAFE_DEATH_TESTS();
  // The child has to leave through `_exit(0)`, since a statement that simply returned would fail
  // the test. The log level is lowered to debug because the dump is written at that level, and the
  // patterns leave room for the changing time and address.
  EXPECT_EXIT(
      {
        IKTAutoReleasePool::Dump();  // no open pool: nothing at all
        IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
        util::IKTLog::StdErrLog()->SetLogLevel(util::IKTLog::kDebug);
        testing_support::Str("pooled");
        IKTAutoReleasePool::Dump();
        pool->Dispose();
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "[-0-9: ]+ : DEBUG <AutoReleasePool 0x[0-9a-f]+> \\{ count = 1, values = \\(\n"
      "[-0-9: ]+ : DEBUG \t0 : pooled\n\n"
      "[-0-9: ]+ : DEBUG \\) \\}\n");
}

}  // namespace
}  // namespace ktfoundation
