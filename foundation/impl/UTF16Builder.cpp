/*
 * Gathers UTF-16 text in one contiguous buffer, starting in inline storage if there is some and
 * moving to the heap when that is full. Additions go through Open, which grows the buffer, shifts
 * the tail and raises the length before the caller fills the gap. Growth may move the buffer, so a
 * pointer from Open or Units holds only until the next growth. CreateString ends a round by
 * handing the text over and leaving the builder empty for reuse.
 */
#include "foundation/impl/UTF16Builder.h"

#include <cstring>
#include <vector>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/data/IKTString.h"
#include "foundation/data/UTF16Factory.h"
#include "foundation/data/UTF16String.h"
#include "foundation/impl/string_functions.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation/util/UTF8.h"

namespace ktfoundation {
namespace impl {

using base::KTAssert;
using util::KTRange;

namespace {
// Units of room for a string header in front of the units of a heap block.
constexpr int32_t kHeaderUnits = data::UTF16Base::kHeaderSize / sizeof(uint16_t);

// UTF-8 never gives more units than bytes; up to this many bytes, a decoding takes that much
// room at once instead of counting the units first (the finished string gives back what is
// left over).
constexpr size_t kUTF8RoomWithoutCount = 1 << 20;
}  // namespace

// With units_ and inline_ both null, IsInline() is true until the first heap block, so the
// destructor has nothing to free and Grow starts with Malloc.
UTF16Builder::UTF16Builder(int32_t capacity)
    : units_(nullptr), length_(0), capacity_(0), inlineCapacity_(0), inline_(nullptr) {
  if (capacity > 0) Reserve(capacity);
}

UTF16Builder::UTF16Builder(uint16_t inlineCapacity, uint16_t* storage)
    : units_(storage),
      length_(0),
      capacity_(inlineCapacity),
      inlineCapacity_(inlineCapacity),
      inline_(storage) {}

UTF16Builder::~UTF16Builder() {
  // units_ points past the header room; the allocation itself begins kHeaderUnits earlier, and
  // that is the address to free.
  if (!IsInline()) base::KTMalloc::Free(units_ - kHeaderUnits);
}

void UTF16Builder::Grow(int64_t needed) {
  // Keeps the rounded size and the capacity derived from it within int32_t.
  if (needed > INT32_MAX - 266) base::KTOutOfMemory::Throw();
  // A multiple of 256 units with room for the header and a terminator.
  const int64_t size = (needed + 266) & ~static_cast<int64_t>(255);
  // For needed = 245 the size is 511 & ~255 = 256 units, which leaves a capacity of 256 - 10 - 1 =
  // 245; needed = 246 gives 512 units and a capacity of 501.
  const size_t bytes = static_cast<size_t>(size) * sizeof(uint16_t);
  uint16_t* block;
  if (IsInline()) {
    block = static_cast<uint16_t*>(base::KTMalloc::Malloc(bytes));
    if (length_ > 0) memcpy(block + kHeaderUnits, units_, length_ * sizeof(uint16_t));
  } else {
    // Realloc is given the start of the block, so the header room and the units move together and
    // need no separate copy.
    block = static_cast<uint16_t*>(base::KTMalloc::Realloc(units_ - kHeaderUnits, bytes));
  }
  units_ = block + kHeaderUnits;
  capacity_ = static_cast<int32_t>(size - kHeaderUnits - 1);
}

uint16_t* UTF16Builder::Open(int32_t position, int64_t extra) {
  if (static_cast<int64_t>(capacity_) - length_ < extra) Grow(length_ + extra);
  // Inserting 3 units at position 2 of 5 moves units 2 to 4 up to 5 to 7. The ranges can overlap,
  // hence memmove. The gap keeps stale contents until the caller writes it.
  if (position != length_) {
    memmove(units_ + position + extra, units_ + position,
            static_cast<size_t>(length_ - position) * sizeof(uint16_t));
  }
  length_ += static_cast<int32_t>(extra);
  return units_ + position;
}

bool UTF16Builder::Aliases(const uint16_t* units) const {
  // Compared as integers, since ordering pointers into unrelated arrays is not defined. The whole
  // capacity counts, not just the length, because growth replaces the unused part too.
  const uintptr_t address = reinterpret_cast<uintptr_t>(units);
  const uintptr_t start = reinterpret_cast<uintptr_t>(units_);
  return units_ != nullptr && address >= start &&
         address <= start + static_cast<size_t>(capacity_) * sizeof(uint16_t);
}

void UTF16Builder::Reserve(int32_t n) {
  if (n > capacity_) Grow(n);
}

void UTF16Builder::AppendChar(uint16_t unit) { *Open(length_, 1) = unit; }

void UTF16Builder::AppendAscii(const char* bytes, size_t count) {
  KTAssert::CheckBlock(bytes, count);
  if (count > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  const int32_t start = length_;
  // Takes the worst case of one unit per byte; the length is cut back to what was written at the
  // end.
  uint16_t* out = Open(length_, static_cast<int64_t>(count));
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
  size_t written = 0;
  for (size_t i = 0; i < count;) {
    uint32_t point = 0;
    const int sequence = in[i] < 0x80 ? 1 : util::UTF8::Sequence(in + i, count - i, point);
    // A byte that starts no well-formed sequence is kept as a unit of the same value, so malformed
    // input neither fails nor loses bytes.
    if (sequence <= 1) {
      out[written++] = in[i++];
      continue;
    }
    // Never more units than bytes: a 4-byte sequence gives a surrogate pair.
    if (point >= 0x10000) {
      // U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D, then 0xDC00 + 0x200 = 0xDE00. The low half
      // needs no subtraction, as 0x10000 has its low ten bits clear.
      out[written++] = static_cast<uint16_t>(0xD800 + ((point - 0x10000) >> 10));
      out[written++] = static_cast<uint16_t>(0xDC00 + (point & 0x3FF));
    } else {
      out[written++] = static_cast<uint16_t>(point);
    }
    i += static_cast<size_t>(sequence);
  }
  length_ = start + static_cast<int32_t>(written);
}

void UTF16Builder::Append(const char* bytes, size_t count, util::IKTEncoding* encoding) {
  KTAssert::CheckBlock(bytes, count);
  KTAssert::CheckNotNull(encoding);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
  const size_t units = encoding == util::IKTEncoding::UTF8() && count <= kUTF8RoomWithoutCount
                           ? count
                           : encoding->DecodePreflight(in, count);
  if (units > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  const int32_t start = length_;
  uint16_t* room = Open(length_, static_cast<int64_t>(units));
  size_t produced = 0;
  const size_t consumed = encoding->Decode(in, count, room, units, produced);
  // Set before the check below, so that even when decoding stops early the length covers just the
  // units produced, not the whole room opened.
  length_ = start + static_cast<int32_t>(produced);
  if (consumed < count) base::KTIllegalArgument::Throw("decode failed");
}

void UTF16Builder::Append(data::IKTString* string, KTRange range) {
  Insert(length_, string, range);
}

void UTF16Builder::Append(const uint16_t* units, size_t count) { Insert(length_, units, count); }

void UTF16Builder::Insert(int32_t position, data::IKTString* string, KTRange range) {
  // One past the length is the limit, so position == length_ is allowed and appends.
  KTAssert::CheckIndex(position, static_cast<long>(length_) + 1);
  KTAssert::CheckNotNull(string);
  KTAssert::CheckRange(range, string->Length());
  const uint16_t* units = string->CharactersPtrNoCopy();
  if (units != nullptr) {
    // Read in place, through Insert of units, which copes with a string that is this builder's
    // own text.
    Insert(position, units + range.location, range.length);
    return;
  }
  uint16_t* room = Open(position, static_cast<int64_t>(range.length));
  try {
    string->Get(room, range);
  } catch (...) {
    // Get failed with the gap already open: close it again, so that the text is what it was before
    // the call.
    Delete(KTRange(static_cast<uint64_t>(position), range.length));
    throw;
  }
}

void UTF16Builder::Insert(int32_t position, const uint16_t* units, size_t count) {
  KTAssert::CheckIndex(position, static_cast<long>(length_) + 1);
  KTAssert::CheckBlock(units, count);
  // Leaves before memcpy, which must not be given a null pointer even for zero bytes.
  if (count == 0) return;
  if (count > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  if (Aliases(units)) {
    // Growing or moving would change the units being inserted: take them out first.
    std::vector<uint16_t> copy(units, units + count);
    uint16_t* room = Open(position, static_cast<int64_t>(count));
    memcpy(room, copy.data(), count * sizeof(uint16_t));
    return;
  }
  uint16_t* room = Open(position, static_cast<int64_t>(count));
  memcpy(room, units, count * sizeof(uint16_t));
}

void UTF16Builder::Delete(KTRange range) {
  KTAssert::CheckRange(range, length_);
  // Units after the range: with length 10 and a range of 3 at 2, the 5 units from 5 on move down
  // to 2 and the length becomes 7. The capacity stays.
  const size_t tail = static_cast<size_t>(length_) - range.location - range.length;
  memmove(units_ + range.location, units_ + range.location + range.length, tail * sizeof(uint16_t));
  length_ -= static_cast<int32_t>(range.length);
}

void UTF16Builder::Replace(KTRange range, data::IKTString* string) {
  KTAssert::CheckRange(range, length_);
  KTAssert::CheckNotNull(string);
  const int32_t replacement = string->Length();
  std::vector<uint16_t> copy;
  const uint16_t* units = string->CharactersPtrNoCopy();
  // Opening or closing the gap below would shift or free units that lie in this buffer, so they
  // are copied out first, as are those of a string that offers no direct pointer.
  if (units == nullptr || Aliases(units)) {
    copy.resize(static_cast<size_t>(replacement));
    if (replacement > 0) string->Get(copy.data());
    units = copy.data();
  }
  // Only the difference in size is moved, then the replacement overwrites the rest. Replacing 3
  // units at 2 by 5 opens 2 more at 2, and the copy fills 2 to 6; replacing 5 by 2 deletes 3 and
  // overwrites the 2 left.
  const int64_t difference = static_cast<int64_t>(range.length) - replacement;
  if (difference > 0) {
    Delete(KTRange(range.location, static_cast<uint64_t>(difference)));
  } else if (difference < 0) {
    Open(static_cast<int32_t>(range.location), -difference);
  }
  if (replacement > 0) {
    // units_ is read again here because Open may have moved the buffer.
    memcpy(units_ + range.location, units, static_cast<size_t>(replacement) * sizeof(uint16_t));
  }
}

void UTF16Builder::TrimWhitespace() {
  // The end goes first, by length alone, so the move for the start shifts fewer units. Text of
  // nothing but white space ends with length 0 and skips that move.
  int32_t end = length_;
  while (end > 0 && IsWhitespace(units_[end - 1])) --end;
  length_ = end;
  int32_t start = 0;
  while (start < length_ && IsWhitespace(units_[start])) ++start;
  if (start > 0) Delete(KTRange(0, static_cast<uint64_t>(start)));
}

void UTF16Builder::ToLowercase() { KTStrToLower_np(units_, length_); }

void UTF16Builder::ToUppercase() { KTStrToUpper_np(units_, length_); }

void UTF16Builder::SetLength(int32_t length) {
  KTAssert::CheckSize(length);
  if (length > length_) {
    Open(length_, length - length_);
  } else {
    length_ = length;
  }
}

base::KTRef<data::IKTString> UTF16Builder::CreateString(int32_t length) {
  KTAssert::CheckIndex(length, static_cast<long>(length_) + 1);
  data::UTF16String* string;
  if (!IsInline()) {
    // Resizes the block to fit the string; the header then goes into the room kept in front of the
    // units, which stay in place.
    void* block =
        base::KTMalloc::Realloc(units_ - kHeaderUnits, data::UTF16String::BlockSize(length));
    string = data::UTF16Factory::PutHeader(block, length);
    // The block now belongs to the string. Pointing back at the inline storage keeps the
    // destructor from freeing it.
    units_ = inline_;
    capacity_ = inlineCapacity_;
  } else {
    string = data::UTF16Factory::Create(units_, length);
  }
  // Units beyond the requested length are dropped too, not kept for the next string.
  length_ = 0;
  return base::KTRef<data::IKTString>::Adopt(string);
}

data::IKTString* UTF16Builder::ToString(int32_t length) {
  return CreateString(length).AutoRelease();
}

}  // namespace impl
}  // namespace ktfoundation
