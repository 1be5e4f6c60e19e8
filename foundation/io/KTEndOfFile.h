// The end of a stream came before the bytes asked for.
#pragma once

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace io {

class KTEndOfFile : public base::KTException {
 public:
  explicit KTEndOfFile(data::IKTString* message);

  [[noreturn]] static void Throw(const char* format, ...);
};

}  // namespace io
}  // namespace ktfoundation
