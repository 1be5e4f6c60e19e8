// "function not implemented: %s".
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTNotYetImplemented : public KTException {
 public:
  explicit KTNotYetImplemented(data::IKTString* message);

  [[noreturn]] static void Throw(const char* function);
};

}  // namespace base
}  // namespace ktfoundation
