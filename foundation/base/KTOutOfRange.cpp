#include "foundation/base/KTOutOfRange.h"

#include <cstdarg>

#include "foundation/base/exception_throw.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTOutOfRange::KTOutOfRange(data::IKTString* message)
    : KTException(message, 0) {}

void KTOutOfRange::Throw(const char* format, ...) { KT_THROW_FORMATTED(KTOutOfRange, format); }

void KTOutOfRange::Throw(long index, const util::KTRange& range) {
  KTRef<data::IKTString> message = data::IKTString::CreateWithFormat(
      "Index out of bounds %d  [%d:%d]", static_cast<int32_t>(index),
      static_cast<int32_t>(range.location), static_cast<int32_t>(range.location + range.length));
  throw KTOutOfRange(message.Get());
}

void KTOutOfRange::Throw(long index, long size) {
  Throw(index, util::KTRange(0, static_cast<uint64_t>(size)));
}

}  // namespace base
}  // namespace ktfoundation
