// The exception of every failed system call.
#pragma once

#include <cstdint>

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace system {

class KTSysError : public base::KTException {
 public:
  KTSysError(data::IKTString* message, const char* domain, int32_t code);

  // PosixError::kDomain for every error PosixError builds; compare the pointer.
  const char* Domain() const { return domain_; }
  // The errno value or the pthread result.
  int32_t Code() const { return code_; }

 protected:
  // For subclasses: leaves `extraFrames` more constructors out of the trace.
  KTSysError(data::IKTString* message, const char* domain, int32_t code, int32_t extraFrames);

 private:
  const char* domain_;
  int32_t code_;
};

}  // namespace system
}  // namespace ktfoundation
