// An operation the implementation does not offer; the message names it.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTUnsupportedOperation : public KTException {
 public:
  explicit KTUnsupportedOperation(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
};

}  // namespace base
}  // namespace ktfoundation
