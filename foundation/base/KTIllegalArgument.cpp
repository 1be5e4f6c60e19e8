#include "foundation/base/KTIllegalArgument.h"

#include <cstdarg>

#include "foundation/base/exception_throw.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTIllegalArgument::KTIllegalArgument(data::IKTString* message)
    : KTException(message, 0) {}

void KTIllegalArgument::Throw(const char* format, ...) {
  KT_THROW_FORMATTED(KTIllegalArgument, format);
}

}  // namespace base
}  // namespace ktfoundation
