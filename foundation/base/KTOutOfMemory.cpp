#include "foundation/base/KTOutOfMemory.h"

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTOutOfMemory::KTOutOfMemory(data::IKTString* message)
    : KTException(message, 0) {}

void KTOutOfMemory::Throw() { throw KTOutOfMemory(KTSTR("Out of memory")); }

}  // namespace base
}  // namespace ktfoundation
