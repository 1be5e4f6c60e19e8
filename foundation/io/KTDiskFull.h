// A system call failed with ENOSPC and EDQUOT.
#pragma once

#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace io {

class KTDiskFull : public system::KTSysError {
 public:
  KTDiskFull(data::IKTString* message, const char* domain, int32_t code);
};

}  // namespace io
}  // namespace ktfoundation
