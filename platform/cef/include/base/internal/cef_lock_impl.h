// The platform mutex behind base::Lock.
#ifndef CEF_INCLUDE_BASE_INTERNAL_CEF_LOCK_IMPL_H_
#define CEF_INCLUDE_BASE_INTERNAL_CEF_LOCK_IMPL_H_

#include <mutex>

#include "include/base/cef_macros.h"

namespace base {
namespace cef_internal {

class LockImpl {
 public:
  LockImpl() = default;
  bool Try() { return mutex_.try_lock(); }
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
  DISALLOW_COPY_AND_ASSIGN(LockImpl);
};

}  // namespace cef_internal
}  // namespace base

#endif  // CEF_INCLUDE_BASE_INTERNAL_CEF_LOCK_IMPL_H_
