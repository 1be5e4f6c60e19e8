// The argument checks every part of the library uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace base {

// The Bail functions raise the matching exception and never return. Callers test the condition
// inline and call them only on failure; the Check helpers below do exactly that.
class KTAssert {
 public:
  // KTNullPtr.
  [[noreturn]] static void BailNullPtr();
  // For a block given as (pointer, non-zero length) whose pointer is null or length negative:
  // KTNullPtr for a length of 0 or more, KTIllegalArgument "length < 0" otherwise.
  [[noreturn]] static void BailBlock(long length, const void* block);
  // KTIllegalArgument "size < 0".
  [[noreturn]] static void BailSize(long size);
  // KTOutOfRange "Index out of bounds %d  [%d:%d]" for the index and the range from 0 of size.
  [[noreturn]] static void BailBounds(long index, long size);
  // The same with the index location + length when the location is below size, else location.
  [[noreturn]] static void BailBounds(const util::KTRange& range, long size);

  static void CheckNotNull(const void* pointer) {
    if (__builtin_expect(pointer == nullptr, 0)) BailNullPtr();
  }
  static void CheckBlock(const void* block, size_t length) {
    if (__builtin_expect(length != 0 && (block == nullptr || static_cast<long>(length) < 0), 0)) {
      BailBlock(static_cast<long>(length), block);
    }
  }
  static void CheckSize(long size) {
    if (__builtin_expect(size < 0, 0)) BailSize(size);
  }
  // The index compared unsigned, so a negative one fails too.
  static void CheckIndex(long index, long size) {
    if (__builtin_expect(static_cast<uint64_t>(index) >= static_cast<uint64_t>(size), 0)) {
      BailBounds(index, size);
    }
  }
  static void CheckRange(const util::KTRange& range, long size) {
    if (__builtin_expect(!range.IsValidFor(static_cast<uint64_t>(size)), 0)) {
      BailBounds(range, size);
    }
  }
};

}  // namespace base
}  // namespace ktfoundation
