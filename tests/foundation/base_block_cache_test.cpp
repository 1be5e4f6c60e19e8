// The per-thread cache of the blocks counted objects are freed from.
#include <gtest/gtest.h>
#include <pthread.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <cstdlib>
#include <thread>
#include <vector>

#include "foundation/base/IKTType.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/base/SmallBlockCache.h"

namespace ktfoundation {
namespace {

using base::SmallBlockCache;

// A counted object of about `Size` bytes.
template <size_t Size>
class Sized : public IKTType {
 public:
  Sized() { bytes_[0] = 1; }
  char bytes_[Size - sizeof(IKTType)];
};

template <typename T>
std::vector<IKTType*> Make(size_t count) {
  std::vector<IKTType*> objects;
  objects.reserve(count);
  for (size_t i = 0; i < count; ++i) objects.push_back(new T);
  return objects;
}

void ReleaseAll(std::vector<IKTType*>& objects) {
  for (IKTType* object : objects) IKTType::Release(object);
  std::vector<IKTType*>().swap(objects);
}

class SmallBlockCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SmallBlockCache::Caches()) GTEST_SKIP() << "every block goes to the heap in this build";
    SmallBlockCache::GiveBack();
  }
  void TearDown() override { SmallBlockCache::GiveBack(); }
};

TEST_F(SmallBlockCacheTest, AFreedBlockServesTheNextObjectsThatFitIt) {
  IKTType* small = new Sized<24>;
  IKTType* map = new Sized<320>;
  void* const smallBlock = small;
  void* const mapBlock = map;
  IKTType::Release(small);
  IKTType::Release(map);
  EXPECT_GT(SmallBlockCache::KeptBytes(), 0u);
  // Too large for the small block: from the heap.
  IKTType* larger = new Sized<64>;
  EXPECT_NE(static_cast<void*>(larger), smallBlock);
  IKTType* again = new Sized<24>;
  IKTType* mapAgain = new Sized<320>;
  EXPECT_EQ(static_cast<void*>(again), smallBlock);
  EXPECT_EQ(static_cast<void*>(mapAgain), mapBlock);
  EXPECT_EQ(IKTType::RetainCount(again), 1);
  for (IKTType* object : {larger, again, mapAgain}) IKTType::Release(object);
  // Beyond the largest class the heap has every block back.
  IKTType* huge = new Sized<SmallBlockCache::kLargestBlock + 64>;
  SmallBlockCache::GiveBack();
  IKTType::Release(huge);
  EXPECT_EQ(SmallBlockCache::KeptBytes(), 0u);
}

TEST_F(SmallBlockCacheTest, AThreadKeepsNoMoreThanItsShare) {
  std::vector<IKTType*> objects = Make<Sized<40>>(2 * SmallBlockCache::kMostBytes / 40);
  ReleaseAll(objects);
  EXPECT_LE(SmallBlockCache::KeptBytes(), SmallBlockCache::kMostBytes);
  EXPECT_GE(SmallBlockCache::KeptBytes(), SmallBlockCache::kMostBytes - 64);
}

// A cache full of blocks of one size makes room for those freed now: a thread that went from
// making maps to making numbers has its numbers' blocks kept.
TEST_F(SmallBlockCacheTest, AFullCacheMakesRoomForTheBlocksFreedNow) {
  std::vector<IKTType*> maps = Make<Sized<320>>(2 * SmallBlockCache::kMostBytes / 320);
  ReleaseAll(maps);
  std::vector<IKTType*> numbers = Make<Sized<24>>(1000);
  ReleaseAll(numbers);
  EXPECT_LE(SmallBlockCache::KeptBytes(), SmallBlockCache::kMostBytes);
  std::vector<void*> kept;
  while (void* block = SmallBlockCache::Take(24)) kept.push_back(block);
  for (void* block : kept) free(block);
  // The heap hands out some blocks larger than asked, which go to the class of their size.
  EXPECT_GE(kept.size(), 900u);
  // A cache full of one class keeps no more of it.
  SmallBlockCache::GiveBack();
  numbers = Make<Sized<24>>(2 * SmallBlockCache::kMostBytes / 24);
  ReleaseAll(numbers);
  EXPECT_LE(SmallBlockCache::KeptBytes(), SmallBlockCache::kMostBytes);
}

TEST_F(SmallBlockCacheTest, TheFailureHookStillRefusesWhatACachedBlockCouldServe) {
  IKTType::Release(new Sized<24>);
  ASSERT_GT(SmallBlockCache::KeptBytes(), 0u);
  base::KTMalloc::SetFailureHook([](size_t) { return true; });
  bool refused = false;
  try {
    IKTType::Release(new Sized<24>);
  } catch (base::KTOutOfMemory&) {
    refused = true;
  }
  base::KTMalloc::SetFailureHook(nullptr);
  EXPECT_TRUE(refused);
}

#if defined(__GLIBC__)
size_t HeapInUse() { return mallinfo2().uordblks; }

// Objects made on one thread and released on another go to the releasing thread's cache, which
// goes back to the heap when that thread ends; objects released after it, by destructors of the
// thread's other keys, go straight to the heap, and objects made then are whole.
TEST_F(SmallBlockCacheTest, AnEndingThreadGivesItsBlocksBack) {
  IKTType::Release(new Sized<24>);  // the cache's own key comes before the late one
  const size_t before = HeapInUse();
  std::vector<IKTType*> objects = Make<Sized<56>>(SmallBlockCache::kMostBytes / 2 / 56);
  static std::vector<IKTType*> atEnd;
  atEnd = Make<Sized<24>>(1000);
  static pthread_key_t lateKey;
  ASSERT_EQ(pthread_key_create(&lateKey,
                               [](void*) {
                                 ReleaseAll(atEnd);
                                 std::vector<IKTType*> made = Make<Sized<24>>(10);
                                 for (IKTType* object : made) {
                                   if (IKTType::RetainCount(object) != 1) abort();
                                 }
                                 ReleaseAll(made);
                                 if (SmallBlockCache::KeptBytes() != 0) abort();
                               }),
            0);
  size_t kept = 0;
  std::thread worker([&] {
    ReleaseAll(objects);  // the first release opens the thread's cache, before the late key
    kept = SmallBlockCache::KeptBytes();
    pthread_setspecific(lateKey, &kept);
  });
  worker.join();
  pthread_key_delete(lateKey);
  EXPECT_GT(kept, SmallBlockCache::kMostBytes / 4);
  EXPECT_LT(HeapInUse(), before + 64 * 1024);
}
#endif

}  // namespace
}  // namespace ktfoundation
