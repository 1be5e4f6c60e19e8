// A system call failed with ENOENT and ENOTDIR.
#pragma once

#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace io {

class KTFileNotFound : public system::KTSysError {
 public:
  KTFileNotFound(data::IKTString* message, const char* domain, int32_t code);
};

}  // namespace io
}  // namespace ktfoundation
