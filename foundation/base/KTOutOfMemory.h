// Raised by every allocation of the library: "Out of memory".
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTOutOfMemory : public KTException {
 public:
  explicit KTOutOfMemory(data::IKTString* message);

  [[noreturn]] static void Throw();
};

}  // namespace base
}  // namespace ktfoundation
