// A call in the wrong state.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTIllegalState : public KTException {
 public:
  explicit KTIllegalState(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
};

}  // namespace base
}  // namespace ktfoundation
