// Byte blocks and the block builder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/IKTData.h"
#include "foundation/impl/KTDataBuilder.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTData;
using testing_support::PoolTest;
using testing_support::Text;
using util::KTRange;

// Covers blocks of bytes made in three ways: by copying the bytes in, by wrapping memory that came
// from an allocator, and by filling a builder's block in place. For copied bytes the length
// decides which class holds them. Descriptions, hashes and range checks are then compared with
// exact values, many of them at the lengths where the behaviour changes.
class DataTest : public PoolTest {};

// Byte i holds i, and the cast wraps, so byte 256 is 0 again.
std::vector<uint8_t> Sequence(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

// The part of a description after the "<class address>" prefix.
std::string Body(IKTData* data) {
  const std::string text = Text(data->ToString());
  // The address differs from run to run, so it is cut off. Without a '>' in the text, npos + 1
  // wraps to 0 and the whole text is returned.
  return text.substr(text.find('>') + 1);
}

TEST_F(DataTest, SmallAndLargeBlocks) {
  const std::vector<uint8_t> large = Sequence(IKTData::kLargeBlock);
  // One byte below kLargeBlock still gives the plain class; kLargeBlock itself gives the wrapper,
  // whose bytes start on a 4096-byte boundary.
  IKTData* small = IKTData::Data(large.data(), IKTData::kLargeBlock - 1);
  IKTData* big = IKTData::Data(large.data(), IKTData::kLargeBlock);
  EXPECT_EQ(Text(small->ClassName()), "ktfoundation::data::Data");
  EXPECT_EQ(Text(big->ClassName()), "ktfoundation::data::DataWrapper");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(big->BytePtr()) % 4096, 0u);
  EXPECT_EQ(memcmp(big->BytePtr(), large.data(), large.size()), 0);
  EXPECT_TRUE(big->Equals(IKTData::Data(large.data(), large.size())));
  EXPECT_FALSE(big->Equals(small));
  EXPECT_EQ(small->Copy().Get(), small);
  EXPECT_EQ(big->Copy().Get(), big);
  // A null pointer is accepted with length 0 only.
  EXPECT_EQ(IKTData::Data(nullptr, 0)->Length(), 0u);
  EXPECT_THROW(IKTData::Data(nullptr, 3), base::KTNullPtr);
  // The cast gives the largest size_t. Such a length must be refused before any copying, since the
  // vector is far shorter.
  EXPECT_THROW(IKTData::Data(large.data(), static_cast<size_t>(-1)), base::KTIllegalArgument);
}

TEST_F(DataTest, Descriptions) {
  const std::vector<uint8_t> bytes = Sequence(24);
  EXPECT_EQ(Body(IKTData::Data("\x01\x02\x03", 3)), " { length = 3, bytes = 0x010203}");
  EXPECT_EQ(Body(IKTData::Data(bytes.data(), 23)),
            " { length = 23, bytes = 0x000102030405060708090a0b0c0d0e0f10111213141516}");
  // From 24 bytes on, only the first 16 and the last 8 are shown. At exactly 24 the dots stand for
  // nothing, as 16 + 8 covers all the bytes.
  EXPECT_EQ(Body(IKTData::Data(bytes.data(), 24)),
            " { length = 24, bytes = 0x000102030405060708090a0b0c0d0e0f ... 1011121314151617}");
  EXPECT_EQ(Body(IKTData::Data(nullptr, 0)), " { length = 0, bytes = 0x}");
  const std::string text = Text(IKTData::Data("a", 1)->ToString());
  EXPECT_EQ(text.rfind("<ktfoundation::data::Data 0x", 0), 0u);
}

TEST_F(DataTest, HashAndRanges) {
  EXPECT_EQ(IKTData::Data(nullptr, 0)->Hash(), 0u);
  // The expected 0x12 is (0x01 << 4) + 0x02.
  EXPECT_EQ(IKTData::Data("\x01\x02", 2)->Hash(), 0x12u);
  // Only the first 16 bytes count.
  std::vector<uint8_t> a = Sequence(20);
  std::vector<uint8_t> b = a;
  // Index 17 lies beyond the bytes that count, so two unequal blocks share a hash here; an equal
  // hash does not prove equal content.
  b[17] = 0xFF;
  EXPECT_EQ(IKTData::Data(a.data(), a.size())->Hash(), IKTData::Data(b.data(), b.size())->Hash());

  IKTData* three = IKTData::Data("abc", 3);
  // A range is a start and a length: 2 + 2 passes the end at 3. An empty range may start at the
  // end, as (3, 0) does, but not beyond it, as (4, 0) shows.
  EXPECT_THROW(three->SubData(KTRange(2, 2)), base::KTOutOfRange);
  EXPECT_EQ(three->SubData(KTRange(3, 0))->Length(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(three->SubData(KTRange(1, 2))->BytePtr()), 2),
            "bc");
  char out[3] = {};
  three->GetBytes(out, KTRange(1, 2));
  EXPECT_EQ(std::string(out, 2), "bc");
  EXPECT_THROW(three->GetBytes(out, KTRange(4, 0)), base::KTOutOfRange);
  three->GetBytes(out);
  EXPECT_EQ(std::string(out, 3), "abc");
}

TEST_F(DataTest, WrapperGivesTheBytesBackToItsAllocator) {
  base::IKTAllocator* heap = base::IKTAllocator::Malloc();
  void* bytes = heap->Allocate(10);
  memcpy(bytes, "0123456789", 10);
  IKTData* wrapped = IKTData::Wrap(bytes, 10, heap);
  // Wrapping does not copy: the block uses the caller's memory, so the test must not free it
  // itself.
  EXPECT_EQ(wrapped->BytePtr(), bytes);
  EXPECT_THROW(IKTData::Wrap(bytes, 10, nullptr), base::KTNullPtr);
}

TEST_F(DataTest, BuilderMakesTheBlockInPlace) {
  impl::KTDataBuilder builder;
  builder.capacity = 8;
  // The 16 bytes beyond the capacity leave room for the data object, which CreateData places at
  // the start of the same block, ahead of the payload.
  builder.block = base::KTMalloc::Malloc(builder.capacity + 16);
  memcpy(builder.DataBytes(), "payload!", 8);
  // A length above the capacity is refused and the block stays with the builder, so the next call
  // can still succeed.
  EXPECT_THROW(builder.CreateData(9), base::KTOutOfRange);
  void* block = builder.block;
  base::KTRef<IKTData> data = builder.CreateData(8);
  EXPECT_EQ(static_cast<void*>(data.Get()), block);
  // The block now belongs to the data object. The builder has to forget it, or its destructor
  // would free memory still in use.
  EXPECT_EQ(builder.block, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->BytePtr()), data->Length()),
            "payload!");
  EXPECT_EQ(data->RetainCount(), 1);

  EXPECT_THROW(builder.CreateData(0), base::KTNullPtr) << "the block is gone";
  impl::KTDataBuilder unused;
  unused.capacity = 4;
  unused.block = base::KTMalloc::Malloc(20);  // freed with the builder
}

}  // namespace
}  // namespace ktfoundation
