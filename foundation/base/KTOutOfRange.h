// An index or range outside a sequence.
#pragma once

#include "foundation/base/KTException.h"
#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace base {

class KTOutOfRange : public KTException {
 public:
  explicit KTOutOfRange(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
  // "Index out of bounds %d  [%d:%d]" with the index, location and location + length.
  [[noreturn]] static void Throw(long index, const util::KTRange& range);
  // The same with the range from 0 of that size.
  [[noreturn]] static void Throw(long index, long size);
};

}  // namespace base
}  // namespace ktfoundation
