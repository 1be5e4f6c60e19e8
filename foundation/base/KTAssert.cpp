/*
 * Turns argument checks that failed inline into the matching exceptions.
 */
#include "foundation/base/KTAssert.h"

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"

namespace ktfoundation {
namespace base {

void KTAssert::BailNullPtr() { KTNullPtr::Throw(); }

void KTAssert::BailBlock(long length, const void*) {
  // The length decides the exception: a null block with length 8 raises KTNullPtr, length -1
  // raises KTIllegalArgument.
  if (length >= 0) KTNullPtr::Throw();
  KTIllegalArgument::Throw("length < 0");
}

void KTAssert::BailSize(long) { KTIllegalArgument::Throw("size < 0"); }

void KTAssert::BailBounds(long index, long size) { KTOutOfRange::Throw(index, size); }

void KTAssert::BailBounds(const util::KTRange& range, long size) {
  // For size 10, location 8 with length 5 reports 13; location 12 reports 12 itself.
  const uint64_t index =
      range.location < static_cast<uint64_t>(size) ? range.location + range.length : range.location;
  KTOutOfRange::Throw(static_cast<long>(index), size);
}

}  // namespace base
}  // namespace ktfoundation
