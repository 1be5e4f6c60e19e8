// The stack of the thread that made an exception.
#pragma once

#include "foundation/base/IKTType.h"
#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace util {

class IKTStackTrace : public IKTType {
 public:
  // The calling thread's stack, leaving out Create itself, its caller and `skip` more frames.
  __attribute__((noinline)) static base::KTRef<IKTStackTrace> Create(int skip);
  // The same, or null when there is no memory for it; never raises.
  __attribute__((noinline)) static base::KTRef<IKTStackTrace> CreateIfPossible(int skip) noexcept;

 protected:
  IKTStackTrace() {}
};

}  // namespace util
}  // namespace ktfoundation
