// A system call failed with EACCES.
#pragma once

#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace system {

class KTAccessDenied : public system::KTSysError {
 public:
  KTAccessDenied(data::IKTString* message, const char* domain, int32_t code);
};

}  // namespace system
}  // namespace ktfoundation
