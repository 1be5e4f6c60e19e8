#include "foundation/io/IKTPipe.h"

#include "foundation/io/PosixPipe.h"

namespace ktfoundation {
namespace io {

IKTPipe* IKTPipe::Pipe() { return IKTType::AutoRelease(new PosixPipe); }

}  // namespace io
}  // namespace ktfoundation
