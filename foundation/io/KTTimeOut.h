// An operation outlasted its time limit.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace io {

class KTTimeOut : public base::KTException {
 public:
  explicit KTTimeOut(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
};

}  // namespace io
}  // namespace ktfoundation
