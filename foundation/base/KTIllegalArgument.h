// A bad argument.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTIllegalArgument : public KTException {
 public:
  explicit KTIllegalArgument(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
};

}  // namespace base
}  // namespace ktfoundation
