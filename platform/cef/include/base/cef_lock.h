// base::Lock, a non-recursive mutex, with its scoped holders.
#ifndef CEF_INCLUDE_BASE_CEF_LOCK_H_
#define CEF_INCLUDE_BASE_CEF_LOCK_H_

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "include/base/cef_macros.h"
#include "include/base/internal/cef_lock_impl.h"

namespace base {
namespace cef_internal {

class Lock : private LockImpl {
 public:
  Lock() = default;
  void Acquire() {
    LockImpl::Lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  void Release() {
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    LockImpl::Unlock();
  }
  bool Try() {
    if (!LockImpl::Try()) return false;
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  // Ends the process when the calling thread does not hold the lock.
  void AssertAcquired() const {
    if (owner_.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
      std::fputs("base::Lock used without being held\n", stderr);
      std::abort();
    }
  }

 private:
  std::atomic<std::thread::id> owner_{};
  DISALLOW_COPY_AND_ASSIGN(Lock);
};

class AutoLock {
 public:
  explicit AutoLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  ~AutoLock() {
    lock_.AssertAcquired();
    lock_.Release();
  }

 private:
  Lock& lock_;
  DISALLOW_COPY_AND_ASSIGN(AutoLock);
};

// Releases a held lock for its scope.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  ~AutoUnlock() { lock_.Acquire(); }

 private:
  Lock& lock_;
  DISALLOW_COPY_AND_ASSIGN(AutoUnlock);
};

}  // namespace cef_internal

using cef_internal::AutoLock;
using cef_internal::AutoUnlock;
using cef_internal::Lock;

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_LOCK_H_
