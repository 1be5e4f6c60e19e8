// The reference count of the engine's own objects that CEF holds: CEF may add and drop
// references on any thread, so the count changes only by atomic additions.
#pragma once

#include <libkern/OSAtomic.h>

#include <cstdint>

namespace qorl::tavhtmlengine {

class AtomicRefCount {
 public:
  AtomicRefCount() = default;
  AtomicRefCount(const AtomicRefCount&) = delete;
  AtomicRefCount& operator=(const AtomicRefCount&) = delete;

  void AddRef() const { OSAtomicAdd32(1, &count_); }
  // True when that was the last reference: the owner deletes itself then.
  bool Release() const { return OSAtomicAdd32Barrier(-1, &count_) == 0; }
  bool HasOneRef() const { return __atomic_load_n(&count_, __ATOMIC_SEQ_CST) == 1; }

 private:
  mutable volatile int32_t count_ = 0;
};

}  // namespace qorl::tavhtmlengine
