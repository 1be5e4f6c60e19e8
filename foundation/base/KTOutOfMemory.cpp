#include "foundation/base/KTOutOfMemory.h"

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTOutOfMemory::KTOutOfMemory(data::IKTString* message)
    : KTException(message, 0) {}

// The literal lives in the literal cache's own table, and the trace is left out when there is no
// memory for it: raising the exception needs no memory of its own.
__attribute__((noinline)) KTOutOfMemory::KTOutOfMemory()
    : KTException(KTSTR("Out of memory"), 0, TraceIfPossible()) {}

void KTOutOfMemory::Throw() { throw KTOutOfMemory(); }

}  // namespace base
}  // namespace ktfoundation
