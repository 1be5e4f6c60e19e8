// An aborted operation.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTAbort : public KTException {
 public:
  explicit KTAbort(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
};

}  // namespace base
}  // namespace ktfoundation
