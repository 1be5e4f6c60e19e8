#include "foundation/system/KTAccessDenied.h"

namespace ktfoundation {
namespace system {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline))
KTAccessDenied::KTAccessDenied(data::IKTString* message, const char* domain, int32_t code)
    : KTSysError(message, domain, code, 0) {}

}  // namespace system
}  // namespace ktfoundation
