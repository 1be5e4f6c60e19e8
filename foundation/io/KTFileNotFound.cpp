#include "foundation/io/KTFileNotFound.h"

namespace ktfoundation {
namespace io {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline))
KTFileNotFound::KTFileNotFound(data::IKTString* message, const char* domain, int32_t code)
    : KTSysError(message, domain, code, 0) {}

}  // namespace io
}  // namespace ktfoundation
