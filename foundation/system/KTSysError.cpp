#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace system {

// Out of line, so that the frames they leave out of the trace are really there.
__attribute__((noinline))
KTSysError::KTSysError(data::IKTString* message, const char* domain, int32_t code)
    : KTException(message, 0), domain_(domain), code_(code) {}

__attribute__((noinline)) KTSysError::KTSysError(data::IKTString* message, const char* domain,
                                                 int32_t code, int32_t extraFrames)
    : KTException(message, extraFrames + 1), domain_(domain), code_(code) {}

}  // namespace system
}  // namespace ktfoundation
