#include "foundation/base/KTNullPtr.h"

#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTNullPtr::KTNullPtr(data::IKTString* message)
    : KTException(message, 0) {}

void KTNullPtr::Throw() { throw KTNullPtr(data::IKTString::String()); }

}  // namespace base
}  // namespace ktfoundation
