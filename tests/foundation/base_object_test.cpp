// The object model: counts, immortality, owning references, singletons and allocators.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <regex>
#include <thread>
#include <vector>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/IKTType.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTRef.h"
#include "foundation/base/KTStaticInstance.h"
#include "foundation/base/KTUnsupportedOperation.h"
#include "foundation/base/Malloc.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/KTRange.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using base::KTRef;
using testing_support::PoolTest;
using testing_support::Text;

// Counts its own destruction.
class Tracked : public IKTType {
 public:
  // Only the address of the counter is kept, so the int must outlive each object that points to
  // it.
  explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

// A class with an implicit default constructor: made with `new T`, its count must survive.
class Plain : public IKTType {
 public:
  // `new Plain` without parentheses leaves this member uninitialised, and no test reads it. With
  // `new Plain()` the language would first zero the whole object, because its constructor is
  // implicit.
  int value;
};

// Trailing storage of the zero-filled allocation form.
class WithTail : public IKTType {
 public:
  // Being written out, this constructor keeps `WithTail()` from zeroing the object before it is
  // built, as it would with an implicit one.
  WithTail() {}
  // The tail begins at the first byte after the object. It exists only when the object was
  // allocated with extra bytes: with 64 of them, indices 0 to 63 are valid.
  unsigned char* Tail() { return reinterpret_cast<unsigned char*>(this + 1); }
};

class ObjectTest : public PoolTest {};

TEST_F(ObjectTest, NewObjectsStartWithOneReference) {
  int destroyed = 0;
  Tracked* tracked = new Tracked(&destroyed);
  EXPECT_EQ(tracked->RetainCount(), 1);
  tracked->Release();
  EXPECT_EQ(destroyed, 1);

  Plain* plain = new Plain;
  EXPECT_EQ(plain->RetainCount(), 1);
  plain->Release();

  WithTail* tail = new (64, base::zerofill) WithTail();
  EXPECT_EQ(tail->RetainCount(), 1);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(tail->Tail()[i], 0) << i;
  tail->Release();

  alignas(Tracked) unsigned char place[sizeof(Tracked)];
  // Filling the storage with 0xAB first means a count that construction left unset would read as
  // garbage instead of passing by luck.
  memset(place, 0xAB, sizeof(place));
  Tracked* placed = new (static_cast<void*>(place)) Tracked(&destroyed);
  EXPECT_EQ(placed->RetainCount(), 1);
  // This object lives in a stack buffer, so it is ended by a direct destructor call instead of a
  // release.
  placed->~Tracked();
}

TEST_F(ObjectTest, RetainAndReleaseCountReferences) {
  int destroyed = 0;
  Tracked* tracked = new Tracked(&destroyed);
  // Retain returns the object it was called on, so the call can stand inside a larger expression.
  EXPECT_EQ(tracked->Retain(), tracked);
  EXPECT_EQ(tracked->RetainCount(), 2);
  tracked->Release();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(tracked->RetainCount(), 1);
  tracked->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectTest, NullTolerantForms) {
  IKTType* none = nullptr;
  // These are the static forms, which take the pointer as an argument. A member call through a
  // null pointer would be undefined behaviour.
  EXPECT_EQ(IKTType::Retain(none), nullptr);
  IKTType::Release(none);
  EXPECT_EQ(IKTType::AutoRelease(none), nullptr);
  EXPECT_EQ(IKTType::RetainCount(none), 0);
  EXPECT_EQ(Text(IKTType::ClassName(none)), "<nullptr>");
}

TEST_F(ObjectTest, ImmortalObjectsIgnoreCounting) {
  // The storage is static because nothing destroys the object built in it.
  alignas(Tracked) static unsigned char place[sizeof(Tracked)];
  int destroyed = 0;
  Tracked* immortal = new (static_cast<void*>(place), base::immortal) Tracked(&destroyed);
  EXPECT_EQ(immortal->RetainCount(), 666);
  for (int i = 0; i < 3; ++i) immortal->Retain();
  // An ordinary object would go from 1 to 4 with the three retains, die at the fourth release and
  // be touched again by the fifth. Here the reported count stays at 666.
  for (int i = 0; i < 5; ++i) immortal->Release();
  EXPECT_EQ(immortal->AutoRelease(), immortal);
  EXPECT_EQ(immortal->RetainCount(), 666);
  EXPECT_EQ(destroyed, 0);

  IKTType* singleton = base::IKTAllocator::Malloc();
  EXPECT_EQ(singleton->RetainCount(), 666);
  singleton->Release();
  EXPECT_EQ(singleton->RetainCount(), 666);
}

// Atomic, so that constructors running on several threads at once would still be counted correctly
// and the check for exactly one could fail cleanly.
std::atomic<int> gSingletonsBuilt{0};

struct Singleton : IKTType {
  Singleton() { ++gSingletonsBuilt; }
};

TEST_F(ObjectTest, StaticInstanceIsBuiltOnceAcrossThreads) {
  using Counted = Singleton;
  std::vector<std::thread> threads;
  // The vector gets its full size up front and each thread writes only its own element, so no lock
  // is needed. The elements are read after the joins.
  std::vector<Counted*> seen(8);
  for (int i = 0; i < 8; ++i) {
    // The index is captured by value, since the loop changes it while the threads are starting.
    threads.emplace_back([&seen, i] { seen[i] = base::KTStaticInstance<Counted>(); });
  }
  for (auto& t : threads) t.join();
  for (Counted* instance : seen) EXPECT_EQ(instance, seen[0]);
  EXPECT_EQ(gSingletonsBuilt.load(), 1);
  EXPECT_EQ(seen[0]->RetainCount(), 666);
}

TEST_F(ObjectTest, ConcurrentRetainAndReleaseDestroyOnce) {
  int destroyed = 0;
  Tracked* shared = new Tracked(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([shared] {
      for (int i = 0; i < 10000; ++i) {
        // Each thread retains before it releases, and the test keeps its own reference, so the
        // count moves between 1 and 9. A lost update would leave a final count other than 1 or
        // destroy the object early.
        shared->Retain();
        shared->Release();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared->RetainCount(), 1);
  EXPECT_EQ(destroyed, 0);
  shared->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectTest, DefaultEqualsHashAndDescribe) {
  int destroyed = 0;
  // Adopt takes over the reference that `new` created and adds none, so the object goes when the
  // KTRef does.
  KTRef<Tracked> a = KTRef<Tracked>::Adopt(new Tracked(&destroyed));
  KTRef<Tracked> b = KTRef<Tracked>::Adopt(new Tracked(&destroyed));
  EXPECT_TRUE(a->Equals(a.Get()));
  EXPECT_FALSE(a->Equals(b.Get()));
  const uint64_t address = reinterpret_cast<uintptr_t>(a.Get());
  // The hash is the low half of the address XORed with the high half: 0x00007F1200001000 gives
  // 0x00001000 ^ 0x00007F12 = 0x00006F12.
  EXPECT_EQ(a->Hash(), static_cast<uint32_t>(address) ^ static_cast<uint32_t>(address >> 32));

  IKTType* heap = base::IKTAllocator::Malloc();
  char expected[64];
  // By default an object describes itself as its class name and its address, so the expected text
  // has to be built at run time.
  snprintf(expected, sizeof(expected), "<ktfoundation::base::Malloc %p>", static_cast<void*>(heap));
  EXPECT_EQ(Text(heap->ToString()), expected);
  EXPECT_EQ(Text(heap->ClassName()), "ktfoundation::base::Malloc");
}

TEST_F(ObjectTest, RefReleasesWhatItHolds) {
  int destroyed = 0;
  {
    KTRef<Tracked> ref = KTRef<Tracked>::Adopt(new Tracked(&destroyed));
    // Copying adds a reference, while the move below hands one over, even to a KTRef of the base
    // type. At the end of the block `moved` and `ref` give up one each, taking the count from 2 to
    // 0.
    KTRef<Tracked> shared = ref;
    EXPECT_EQ(ref->RetainCount(), 2);
    KTRef<IKTType> moved(std::move(shared));
    EXPECT_FALSE(shared);
    EXPECT_EQ(ref->RetainCount(), 2);
  }
  EXPECT_EQ(destroyed, 1);

  KTRef<Tracked> given = KTRef<Tracked>::Adopt(new Tracked(&destroyed));
  // Detach empties the KTRef without releasing, so the reference now belongs to the caller, who
  // has to release it.
  Tracked* raw = given.Detach();
  EXPECT_FALSE(given);
  EXPECT_EQ(raw->RetainCount(), 1);
  raw->Release();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(ObjectTest, RefSetRetainsAndAutoreleasesThePrevious) {
  int destroyed = 0;
  base::IKTAutoReleasePool* inner = base::IKTAutoReleasePool::Create();
  KTRef<IKTType> ref;
  Tracked* first = new Tracked(&destroyed);
  // Set adds its own reference to the one from `new`, giving 2. The release that follows leaves
  // the KTRef as sole owner.
  ref.Set(first);
  EXPECT_EQ(first->RetainCount(), 2);
  first->Release();
  ref.Set(first);  // already held: nothing changes
  EXPECT_EQ(first->RetainCount(), 1);
  Tracked* second = new Tracked(&destroyed);
  // Replacing `first` hands its reference to the pool opened above, so it dies at
  // `inner->Dispose()` and not here.
  ref.Set(second);
  second->Release();
  EXPECT_EQ(destroyed, 0) << "the previous object stays valid until the pool drains";
  inner->Dispose();
  EXPECT_EQ(destroyed, 1);
  // Setting null also autoreleases the old object, so another pool has to be open to receive
  // `second` and show when it dies.
  base::IKTAutoReleasePool* last = base::IKTAutoReleasePool::Create();
  ref.Set(nullptr);
  EXPECT_FALSE(ref);
  EXPECT_EQ(destroyed, 1);
  last->Dispose();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(ObjectTest, RefSetOfAStringHoldsItsCopy) {
  KTRef<data::IKTString> ref;
  data::IKTString* immutable = data::IKTString::Create(testing_support::U(u"abc")).AutoRelease();
  // An immutable string is held as it is, with one more reference. The other one belongs to the
  // pool.
  ref.Set(immutable);
  EXPECT_EQ(ref.Get(), immutable);
  EXPECT_EQ(immutable->RetainCount(), 2);

  data::IKTMutableString* mutable_text = data::IKTMutableString::String(0);
  mutable_text->Append(testing_support::Str("xyz"));
  // A mutable string is copied at this moment, so the '!' appended afterwards doesn't reach the
  // text the KTRef holds.
  ref.Set(mutable_text);
  EXPECT_NE(ref.Get(), mutable_text);
  mutable_text->AppendChar('!');
  EXPECT_EQ(Text(ref.Get()), "xyz");
  EXPECT_EQ(Text(immutable), "abc") << "the previous string is still valid";
}

TEST_F(ObjectTest, HeapPrimitives) {
  void* block = base::KTMalloc::Malloc(32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(static_cast<unsigned char*>(block)[i], 0);
  // The block may move when it grows, so the old pointer is replaced by the result.
  block = base::KTMalloc::Realloc(block, 64);
  EXPECT_NE(block, nullptr);
  // Resizing to zero gives null back, and `block` must not be used after this.
  EXPECT_EQ(base::KTMalloc::Realloc(block, 0), nullptr);

  base::IKTAllocator* heap = base::IKTAllocator::Malloc();
  unsigned char* zeroed = static_cast<unsigned char*>(heap->Allocate(16));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zeroed[i], 0);
  zeroed = static_cast<unsigned char*>(heap->Reallocate(zeroed, 4096));
  heap->Deallocate(zeroed);

  base::IKTAllocator* pages = base::IKTAllocator::VM_Allocator();
  void* page = pages->Allocate(100);
  // Even a request for 100 bytes starts on a 4096-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 4096, 0u);
  try {
    pages->Reallocate(page, 200);
    // Reached only if nothing was raised. It records the failure without leaving the test, so the
    // page is still given back below.
    ADD_FAILURE() << "page blocks cannot grow";
  } catch (const base::KTUnsupportedOperation& e) {
    // The message spells the full signature of the refusing method, so renaming or retyping that
    // method changes this text.
    EXPECT_EQ(Text(e.What()),
              "virtual void *ktfoundation::base::VMAlloc::Reallocate(void *, size_t)");
  }
  pages->Deallocate(page);
}

TEST_F(ObjectTest, RangeValidity) {
  struct Case {
    util::KTRange range;
    uint64_t n;
    bool valid;
  };
  // A range fits when its end is at most n. For n = 5, {2,3} ends at 5 and fits, {2,4} ends at 6,
  // and an empty range may start at 5 but not at 6. In the last two cases location plus length
  // wraps to 0, so a check that simply added them would wrongly accept.
  const Case cases[] = {
      {{0, 0}, 0, true},           {{0, 5}, 5, true},           {{5, 0}, 5, true},
      {{6, 0}, 5, false},          {{2, 4}, 5, false},          {{2, 3}, 5, true},
      {{UINT64_MAX, 1}, 5, false}, {{1, UINT64_MAX}, 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.range.IsValidFor(c.n), c.valid) << c.range.location << "," << c.range.length;
  }
}

}  // namespace
}  // namespace ktfoundation
