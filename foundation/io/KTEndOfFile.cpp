#include "foundation/io/KTEndOfFile.h"

#include <cstdarg>

#include "foundation/base/exception_throw.h"

namespace ktfoundation {
namespace io {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTEndOfFile::KTEndOfFile(data::IKTString* message)
    : KTException(message, 0) {}

void KTEndOfFile::Throw(const char* format, ...) { KT_THROW_FORMATTED(KTEndOfFile, format); }

}  // namespace io
}  // namespace ktfoundation
