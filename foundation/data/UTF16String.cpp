#include "foundation/data/UTF16String.h"

#include <cstddef>

#include "foundation/base/KTOutOfMemory.h"

namespace ktfoundation {
namespace data {

void UTF16String::CheckLayout() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(UTF16Base, length_) == 12, "the length follows the count");
  static_assert(offsetof(UTF16Base, hash_) + sizeof(uint32_t) == kHeaderSize,
                "the header is the table, the count, the length and the hash: 20 bytes");
#pragma GCC diagnostic pop
}

size_t UTF16String::BlockSize(int32_t length) {
  const size_t size = kHeaderSize + 2 * (static_cast<size_t>(length) + 1);
  // The object itself is rounded up to its alignment: never hand out less than that.
  return size < sizeof(UTF16String) ? sizeof(UTF16String) : size;
}

UTF16String* UTF16String::Alloc(int32_t length) {
  if (length < 0 || length > INT32_MAX - 16) base::KTOutOfMemory::Throw();
  void* block = KTMemory::operator new(BlockSize(length));
  UTF16String* string = new (block) UTF16String(length);
  string->Units()[length] = 0;
  return string;
}

}  // namespace data
}  // namespace ktfoundation
