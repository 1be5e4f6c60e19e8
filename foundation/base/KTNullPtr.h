// A required pointer or object argument is null; the message is empty.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTNullPtr : public KTException {
 public:
  explicit KTNullPtr(data::IKTString* message);

  [[noreturn]] static void Throw();
};

}  // namespace base
}  // namespace ktfoundation
