/*
 * Gathers UTF-8 bytes in one buffer that starts in the inline storage and moves to the heap when
 * full. Text in UTF-16 or other encodings is measured first, given room by Open and encoded
 * straight into it, after which the length is set to the bytes really written. Pointers to the
 * bytes hold only until the next growth.
 */
#include "foundation/impl/UTF8Builder.h"

#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace impl {

using base::KTAssert;

UTF8Builder::UTF8Builder(uint16_t inlineCapacity, char* storage)
    : bytes_(storage),
      length_(0),
      capacity_(inlineCapacity),
      inlineCapacity_(inlineCapacity),
      inline_(storage) {}

UTF8Builder::~UTF8Builder() {
  if (!IsInline()) base::KTMalloc::Free(bytes_);
}

char* UTF8Builder::Open(int64_t extra) {
  if (static_cast<int64_t>(capacity_) - length_ < extra) {
    const int64_t needed = length_ + extra;
    if (needed > INT32_MAX - 512) base::KTOutOfMemory::Throw();
    // Rounds to a multiple of 512 that is above needed: 511 gives 512 bytes, 512 gives 1024. The
    // capacity is one less than the size, which keeps the byte for the NUL.
    const int64_t size = (needed + 512) & ~static_cast<int64_t>(511);
    char* block;
    if (IsInline()) {
      block = static_cast<char*>(base::KTMalloc::Malloc(static_cast<size_t>(size)));
      if (length_ > 0) memcpy(block, bytes_, static_cast<size_t>(length_));
    } else {
      block = static_cast<char*>(base::KTMalloc::Realloc(bytes_, static_cast<size_t>(size)));
    }
    bytes_ = block;
    capacity_ = static_cast<int32_t>(size - 1);
  }
  char* room = bytes_ + length_;
  length_ += static_cast<int32_t>(extra);
  return room;
}

void UTF8Builder::AppendAscii(const char* bytes, size_t count) {
  KTAssert::CheckBlock(bytes, count);
  // Nothing to copy, and memcpy must not see a null pointer.
  if (count == 0) return;
  if (count > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  memcpy(Open(static_cast<int64_t>(count)), bytes, count);
}

void UTF8Builder::Append(const char* bytes, size_t count, util::IKTEncoding* encoding) {
  KTAssert::CheckBlock(bytes, count);
  KTAssert::CheckNotNull(encoding);
  if (encoding == util::IKTEncoding::ASCII() || encoding == util::IKTEncoding::UTF8()) {
    AppendAscii(bytes, count);
    return;
  }
  // Other encodings go through UTF-16. If the decoding fails, it raises here, before this builder
  // has changed.
  UTF16BuilderT<255> units;
  units.Append(bytes, count, encoding);
  units.AppendChar(0);
  // The length passed on leaves out the zero just appended.
  Append(units.Units(), static_cast<size_t>(units.Length() - 1));
}

void UTF8Builder::Append(data::IKTString* string, util::KTRange range) {
  KTAssert::CheckNotNull(string);
  util::IKTEncoding* utf8 = util::IKTEncoding::UTF8();
  size_t needed = 0;
  // With no buffer, this call serves only to find the size; the second one writes the bytes.
  string->GetBytes(range, utf8, 0, nullptr, 0, needed);
  if (needed > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  const int32_t start = length_;
  char* room = Open(static_cast<int64_t>(needed));
  size_t written = 0;
  string->GetBytes(range, utf8, 0, reinterpret_cast<unsigned char*>(room), needed, written);
  // Open raised the length by the measured size; what was written decides.
  length_ = start + static_cast<int32_t>(written);
}

void UTF8Builder::Append(const uint16_t* units, size_t count) {
  KTAssert::CheckBlock(units, count);
  util::IKTEncoding* utf8 = util::IKTEncoding::UTF8();
  const size_t needed = utf8->EncodePreflight(units, count, 0);
  if (needed > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  const int32_t start = length_;
  char* room = Open(static_cast<int64_t>(needed));
  size_t written = 0;
  utf8->Encode(units, count, 0, reinterpret_cast<unsigned char*>(room), needed, written);
  length_ = start + static_cast<int32_t>(written);
}

const char* UTF8Builder::CString() {
  // Always within the buffer, as the capacity leaves out the last byte. The length stays, so a
  // later append overwrites the NUL.
  bytes_[length_] = '\0';
  return bytes_;
}

}  // namespace impl
}  // namespace ktfoundation
