#include "foundation/base/KTNotYetImplemented.h"

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTNotYetImplemented::KTNotYetImplemented(data::IKTString* message)
    : KTException(message, 0) {}

void KTNotYetImplemented::Throw(const char* function) {
  KTRef<data::IKTString> message =
      data::IKTString::CreateWithFormat("function not implemented: %s", function);
  throw KTNotYetImplemented(message.Get());
}

}  // namespace base
}  // namespace ktfoundation
