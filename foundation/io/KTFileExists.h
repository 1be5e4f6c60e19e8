// A system call failed with EEXIST.
#pragma once

#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace io {

class KTFileExists : public system::KTSysError {
 public:
  KTFileExists(data::IKTString* message, const char* domain, int32_t code);
};

}  // namespace io
}  // namespace ktfoundation
