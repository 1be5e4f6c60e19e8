/*
 * Compares, hashes, prints and copies out blocks through BytePtr and Length alone, and picks the
 * storage when one is made. Create copies the bytes, inline into a Data when short, or into pages
 * held by a DataWrapper from kLargeBlock up. Data, SubData and Wrap are the autoreleased forms of
 * Create and CreateWrapper.
 */
#include "foundation/data/IKTData.h"

#include <cstring>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/KTAssert.h"
#include "foundation/data/Data.h"
#include "foundation/data/DataWrapper.h"
#include "foundation/data/IKTStringAppender.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using base::KTRef;

bool IKTData::Equals(IKTType* other) {
  if (other == this) return true;
  // Null and objects that are not blocks both come out null here and compare unequal. Storage does
  // not matter: a Data equals a DataWrapper with the same bytes.
  IKTData* block = dynamic_cast<IKTData*>(other);
  if (block == nullptr) return false;
  const size_t length = Length();
  // memcmp and memcpy must not get a null pointer even for zero bytes, hence the length tests here
  // and below.
  return length == block->Length() &&
         (length == 0 || memcmp(BytePtr(), block->BytePtr(), length) == 0);
}

uint32_t IKTData::Hash() {
  // At most 16 bytes count, so long blocks with a common start share a hash.
  const size_t length = Length() < 16 ? Length() : 16;
  const uint8_t* bytes = BytePtr();
  uint32_t h = 0;
  for (size_t i = 0; i < length; ++i) {
    h = (h << 4) + bytes[i];
    // Folds the top four bits into bits 4 to 7 and clears them, so the next shift loses nothing.
    // The bytes 0x41 0x42 give 0x410 + 0x42 = 0x452.
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

void IKTData::Describe(IKTStringAppender& out) {
  IKTType::Describe(out);
  const size_t length = Length();
  const uint8_t* bytes = BytePtr();
  out.AppendFormat(" { length = %u, bytes = 0x", static_cast<unsigned>(length));
  static const char kDigits[] = "0123456789abcdef";
  auto hex = [&out](const uint8_t* from, size_t count) {
    // Room for the digits of 16 bytes, the most one call may pass.
    char text[32];
    for (size_t i = 0; i < count; ++i) {
      text[2 * i] = kDigits[from[i] >> 4];
      text[2 * i + 1] = kDigits[from[i] & 0xF];
    }
    out.AppendAscii(text, 2 * count);
  };
  // Below 24 bytes all are shown, 20 as runs of 16 and 4. From 24 on, the first 16 and last 8 are
  // shown, which cannot overlap.
  if (length < 24) {
    for (size_t i = 0; i < length; i += 16) hex(bytes + i, length - i < 16 ? length - i : 16);
  } else {
    hex(bytes, 8);
    hex(bytes + 8, 8);
    out.AppendAscii(" ... ");
    hex(bytes + length - 8, 8);
  }
  out.AppendAscii("}");
}

void IKTData::GetBytes(void* out) {
  const size_t length = Length();
  KTAssert::CheckBlock(out, length);
  if (length != 0) memcpy(out, BytePtr(), length);
}

void IKTData::GetBytes(void* out, util::KTRange range) {
  KTAssert::CheckRange(range, static_cast<long>(Length()));
  KTAssert::CheckBlock(out, range.length);
  if (range.length != 0) memcpy(out, BytePtr() + range.location, range.length);
}

IKTData* IKTData::SubData(util::KTRange range) {
  KTAssert::CheckRange(range, static_cast<long>(Length()));
  // A copy, so the result does not depend on this block staying alive.
  return Create(BytePtr() + range.location, range.length).AutoRelease();
}

KTRef<IKTData> IKTData::Create(const void* bytes, size_t length) {
  KTAssert::CheckBlock(bytes, length);
  if (length >= kLargeBlock) {
    base::IKTAllocator* pages = base::IKTAllocator::VM_Allocator();
    void* block = pages->Allocate(length);
    memcpy(block, bytes, length);
    // The wrapper takes the pages over; if it cannot be made, CreateWrapper has already given them
    // back.
    return CreateWrapper(block, length, pages);
  }
  // The cast keeps the whole length only while kLargeBlock fits in 32 bits.
  data::Data* block = data::Data::Alloc(static_cast<uint32_t>(length));
  if (length != 0) memcpy(block->Bytes(), bytes, length);
  return KTRef<IKTData>::Adopt(block);
}

IKTData* IKTData::Data(const void* bytes, size_t length) {
  return Create(bytes, length).AutoRelease();
}

KTRef<IKTData> IKTData::CreateWrapper(const void* bytes, size_t length,
                                      base::IKTAllocator* allocator) {
  KTAssert::CheckBlock(bytes, length);
  KTAssert::CheckNotNull(allocator);
  DataWrapper* wrapper;
  try {
    wrapper = new DataWrapper(bytes, length, allocator);
  } catch (...) {
    // The wrapper takes the block over: one that cannot be made gives it back.
    allocator->Deallocate(const_cast<void*>(bytes));
    throw;
  }
  return KTRef<IKTData>::Adopt(wrapper);
}

IKTData* IKTData::Wrap(const void* bytes, size_t length, base::IKTAllocator* allocator) {
  return CreateWrapper(bytes, length, allocator).AutoRelease();
}

// The default copies the bytes; Data and DataWrapper override it to share themselves.
IKTData* IKTData::DoCopy() { return Create(BytePtr(), Length()).Detach(); }

}  // namespace data
}  // namespace ktfoundation
