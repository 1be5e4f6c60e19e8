// Allocations that fail: the library raises KTOutOfMemory without needing memory for it, leaves
// what it was growing as it was, gives back what a failed wrapper would have owned, and ends the
// process with its report where an allocation must not fail. Failures are injected through the
// heap's failure hook, on the test's own thread only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "collection_test_support.h"
#include "foundation/base/IKTAllocator.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/impl/UTF8Builder.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/util/KTJson.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using base::IKTAllocator;
using base::KTMalloc;
using base::KTOutOfMemory;
using data::IKTString;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using testing_support::Units;

// Makes allocations of the calling thread fail: after `allowed` more have gone through (every
// one from then on), or only the one that many further on.
class FailingAllocations {
 public:
  enum Mode { kFromThenOn, kOnlyThatOne };

  explicit FailingAllocations(long allowed = 0, Mode mode = kFromThenOn) {
    tAllowed = allowed;
    tMode = mode;
    tFailed = 0;
    tActive = true;
    KTMalloc::SetFailureHook(&Refuse);
  }
  ~FailingAllocations() { Stop(); }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  void Stop() {
    tActive = false;
    KTMalloc::SetFailureHook(nullptr);
  }
  static long Failed() { return tFailed; }

 private:
  static bool Refuse(size_t) {
    if (!tActive) return false;
    if (tAllowed > 0) {
      --tAllowed;
      return false;
    }
    ++tFailed;
    if (tMode == kOnlyThatOne) tActive = false;
    return true;
  }

  static thread_local bool tActive;
  static thread_local long tAllowed;
  static thread_local Mode tMode;
  static thread_local long tFailed;
};
thread_local bool FailingAllocations::tActive = false;
thread_local long FailingAllocations::tAllowed = 0;
thread_local FailingAllocations::Mode FailingAllocations::tMode = FailingAllocations::kFromThenOn;
thread_local long FailingAllocations::tFailed = 0;

// An allocator that counts what it hands out and gets back.
class CountingAllocator : public IKTAllocator {
 public:
  void* Allocate(size_t size) override {
    ++handedOut;
    return KTMalloc::Malloc(size);
  }
  void Deallocate(void* block) override {
    ++givenBack;
    KTMalloc::Free(block);
  }
  void* Reallocate(void* block, size_t size) override { return KTMalloc::Realloc(block, size); }

  int handedOut = 0;
  int givenBack = 0;
};

class MemoryTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    KT_THREADSAFE_DEATH_TESTS();
  }
};

TEST_F(MemoryTest, OutOfMemoryIsRaisedWhileEveryAllocationFails) {
  // Raising it must not need memory: it once needed some for its trace, failed, and raised again
  // without end.
  EXPECT_EXIT(
      {
        FailingAllocations failing;
        int reached = 0;
        try {
          KTOutOfMemory::Throw();
        } catch (const KTOutOfMemory& e) {
          reached += e.Trace() == nullptr && Text(e.What()) == "Out of memory" ? 1 : 0;
        }
        try {
          IKTString::String(testing_support::U(u"made on the heap"), 16);
        } catch (const KTOutOfMemory&) {
          ++reached;
        }
        try {
          data::IKTMutableList::List(0)->Add(data::IKTNumber::Int(1));
        } catch (const KTOutOfMemory&) {
          ++reached;
        }
        _exit(reached == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // With memory to spare it carries its trace as every exception does.
  try {
    KTOutOfMemory::Throw();
  } catch (const KTOutOfMemory& e) {
    EXPECT_NE(e.Trace(), nullptr);
  }
}

TEST_F(MemoryTest, AGrowthThatFailsLeavesTheBuilderAsItWas) {
  // From the inline storage to the heap, and from one heap block to a larger one.
  for (const int32_t before : {255, 600}) {
    impl::UTF16BuilderT<255> units;
    for (int32_t i = 0; i < before; ++i) units.AppendChar(static_cast<uint16_t>('a' + i % 26));
    const int32_t capacity = units.Capacity();
    while (units.Length() < capacity) units.AppendChar('z');
    const std::u16string text(reinterpret_cast<const char16_t*>(units.Units()),
                              static_cast<size_t>(units.Length()));
    {
      FailingAllocations failing;
      EXPECT_THROW(units.AppendChar('!'), KTOutOfMemory) << before;
      EXPECT_THROW(units.AppendAscii("more text", 9), KTOutOfMemory) << before;
    }
    EXPECT_EQ(units.Length(), capacity) << before;
    EXPECT_EQ(units.Capacity(), capacity) << before;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(units.Units()),
                             static_cast<size_t>(units.Length())),
              text)
        << before;
    units.AppendChar('!');
    EXPECT_EQ(units.Length(), capacity + 1);
  }

  impl::UTF8BuilderT<1023> bytes;
  const std::string line(1023, 'b');
  bytes.AppendAscii(line.data(), line.size());
  {
    FailingAllocations failing;
    EXPECT_THROW(bytes.AppendAscii("c", 1), KTOutOfMemory);
  }
  EXPECT_EQ(std::string(bytes.Bytes(), static_cast<size_t>(bytes.Length())), line);

  data::IKTMutableString* mutableText = data::IKTMutableString::String(0);
  for (int i = 0; i < 245; ++i) mutableText->AppendChar('m');
  {
    FailingAllocations failing;
    EXPECT_THROW(mutableText->Append(Str(std::string(300, 'n').c_str())), KTOutOfMemory);
  }
  EXPECT_EQ(Text(mutableText), std::string(245, 'm'));
}

TEST_F(MemoryTest, AGrowthThatFailsLeavesListsAndMapsAsTheyWere) {
  data::IKTMutableList* list = data::IKTMutableList::List(0);
  for (int i = 0; i < 8; ++i) list->Add(data::IKTNumber::Int(i));
  data::IKTNumber* ninth = data::IKTNumber::Int(100);
  {
    FailingAllocations failing;
    EXPECT_THROW(list->Add(ninth), KTOutOfMemory);
    EXPECT_THROW(list->Insert(0, ninth), KTOutOfMemory);
  }
  EXPECT_EQ(list->Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(list->Get(i)->Equals(data::IKTNumber::Int(i)));
  EXPECT_EQ(ninth->RetainCount(), 1) << "the list kept no reference to what it could not hold";

  // Six keys fit eight buckets; the seventh doubles the table first.
  data::IKTMutableMap* map = data::IKTMutableMap::Map(0);
  for (int i = 0; i < 6; ++i) map->Set(data::IKTNumber::Int(i * 10), data::IKTNumber::Int(i));
  IKTString* seventh = Str("seventh");
  data::IKTNumber* value = data::IKTNumber::Int(7);
  bool added = false;
  for (long allowed = 0; !added && allowed < 8; ++allowed) {
    try {
      FailingAllocations failing(allowed);
      map->Set(seventh, value);
      added = true;
    } catch (const KTOutOfMemory&) {
      EXPECT_EQ(map->Count(), 6) << allowed;
      EXPECT_EQ(map->Get(seventh), nullptr) << allowed;
    }
  }
  EXPECT_TRUE(added);
  EXPECT_EQ(map->Get(seventh), value);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(map->Get(data::IKTNumber::Int(i * 10))->Equals(data::IKTNumber::Int(i)));
  }
}

TEST_F(MemoryTest, BlocksWhoseWrapperCannotBeMadeGoBack) {
  CountingAllocator* counting = new CountingAllocator;
  {
    // TempMemory takes the block, then fails to make its wrapper.
    FailingAllocations failing(1, FailingAllocations::kOnlyThatOne);
    EXPECT_THROW(base::IKTAutoReleasePool::TempMemory(64, counting), KTOutOfMemory);
  }
  EXPECT_EQ(counting->handedOut, 1);
  EXPECT_EQ(counting->givenBack, 1);

  void* bytes = counting->Allocate(32);
  {
    FailingAllocations failing;
    EXPECT_THROW(data::IKTData::CreateWrapper(bytes, 32, counting), KTOutOfMemory);
  }
  EXPECT_EQ(counting->givenBack, 2);

  uint16_t* units = static_cast<uint16_t*>(counting->Allocate(4 * sizeof(uint16_t)));
  units[0] = 'a';
  units[1] = 0;
  {
    FailingAllocations failing;
    EXPECT_THROW(IKTString::CreateWrapper(units, counting), KTOutOfMemory);
  }
  EXPECT_EQ(counting->givenBack, 3);
  EXPECT_EQ(counting->RetainCount(), 1) << "no wrapper kept the allocator";
  counting->Release();
}

// Every allocation of each operation failed in turn, until the operation goes through: each
// failure raises KTOutOfMemory and nothing else, and leaves no descriptor open (the address
// sanitizer build finds memory left behind).
TEST_F(MemoryTest, EachAllocationOfAnOperationCanFail) {
  testing_support::TempDir folder;
  const std::string file = folder.Path("data");
  testing_support::WriteFileText(file, std::string(200000, 'f'));
  struct Case {
    const char* name;
    std::function<void()> operation;
  };
  const Case cases[] = {
      {"JSON parse",
       [] { util::KTJson::Parse(Str("{\"a\":[1,2.5,\"x\",{\"b\":null}],\"c\":\"[3]\"}")); }},
      {"JSON text",
       [] {
         util::KTJson::ToString(data::IKTMap::MapWithArgs(
             Str("k"), data::IKTList::ListWithArgs(Str("v"), data::IKTNumber::Double(0.5), nullptr),
             nullptr));
       }},
      {"format", [] { IKTString::Format("%s %d %@", "text", 42, data::IKTNumber::Int(42)); }},
      {"large block", [] { data::IKTData::Data(std::string(1 << 17, 'x').data(), 1 << 17); }},
      {"string of bytes", [] { IKTString::UTF8String("caf\xC3\xA9"); }},
      {"pipe", [] { io::IKTPipe::Pipe(); }},
      {"file read", [&file] { io::IKTFile::Read(Str(file.c_str()), false); }},
      {"formatted exception",
       [] {
         try {
           base::IKTException::Throw("%d failures", 3);
         } catch (const KTOutOfMemory&) {
           throw;
         } catch (const base::KTException&) {
         }
       }},
  };
  for (const Case& c : cases) {
    bool done = false;
    for (long allowed = 0; !done && allowed < 200; ++allowed) {
      const std::set<int> before = testing_support::OpenDescriptors();
      {
        // What the operation made is released before its descriptors are counted.
        base::IKTAutoReleasePool::Scope pool;
        try {
          FailingAllocations failing(allowed, FailingAllocations::kOnlyThatOne);
          c.operation();
          done = FailingAllocations::Failed() == 0;
        } catch (const KTOutOfMemory&) {
        } catch (const base::KTException& e) {
          ADD_FAILURE() << c.name << ", allocation " << allowed << ": " << Text(e.ClassName());
        }
      }
      EXPECT_EQ(testing_support::OpenDescriptors(), before) << c.name << ", allocation " << allowed;
    }
    EXPECT_TRUE(done) << c.name;
  }
}

TEST_F(MemoryTest, APoolThatCannotGrowEndsTheProcessWithItsReport) {
  EXPECT_DEATH(
      {
        base::IKTAutoReleasePool::Create();
        // The pool's first block holds 127 objects; the 128th needs a block of its own.
        for (int i = 0; i < 127; ++i) data::IKTNumber::Int(1000 + i);
        data::IKTNumber* extra = data::IKTNumber::CreateInt(5000).Detach();
        FailingAllocations failing;
        extra->AutoRelease();
      },
      "Fatal error in ktfoundation::IKTType \\*ktfoundation::IKTType::AutoRelease\\(\\)");
}

}  // namespace
}  // namespace ktfoundation
