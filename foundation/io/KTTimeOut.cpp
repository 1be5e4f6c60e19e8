#include "foundation/io/KTTimeOut.h"

#include <cstdarg>

#include "foundation/base/exception_throw.h"

namespace ktfoundation {
namespace io {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTTimeOut::KTTimeOut(data::IKTString* message)
    : KTException(message, 0) {}

void KTTimeOut::Throw(const char* format, ...) { KT_THROW_FORMATTED(KTTimeOut, format); }

}  // namespace io
}  // namespace ktfoundation
