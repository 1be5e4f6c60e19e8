#include "foundation/base/KTBadCast.h"

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/KTDebug.h"

namespace ktfoundation {
namespace base {

// Out of line, so that the frame it leaves out of the trace is really there.
__attribute__((noinline)) KTBadCast::KTBadCast(data::IKTString* message)
    : KTException(message, 0) {}

void KTBadCast::Throw(const std::type_info& expected, IKTType* object) {
  KTRef<data::IKTString> message = data::IKTString::CreateWithFormat(
      "Cannot cast <%&> to <%@>", object, util::KTDebug::TypeName(expected));
  throw KTBadCast(message.Get());
}

}  // namespace base
}  // namespace ktfoundation
