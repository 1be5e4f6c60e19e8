// Short critical sections inside the library.
#pragma once

#include <libkern/OSAtomic.h>

namespace ktfoundation {
namespace thread {

class KTSpinLock {
 public:
  // Holds the spin lock for the length of a scope.
  class Scope {
   public:
    explicit Scope(OSSpinLock& lock) : lock_(&lock) { OSSpinLockLock(lock_); }
    ~Scope() { OSSpinLockUnlock(lock_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    OSSpinLock* lock_;
  };
};

}  // namespace thread
}  // namespace ktfoundation
