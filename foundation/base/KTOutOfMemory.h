// Raised by every allocation of the library: "Out of memory".
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTOutOfMemory : public KTException {
 public:
  explicit KTOutOfMemory(data::IKTString* message);

  // "Out of memory", with a trace when there is memory for one.
  [[noreturn]] static void Throw();

 private:
  KTOutOfMemory();
};

}  // namespace base
}  // namespace ktfoundation
