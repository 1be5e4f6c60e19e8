// The reference counting of the engine's own objects that CEF holds, for any CEF interface
// Base: CEF may add and drop references on any thread, so the count changes only by atomic
// additions, and the last release deletes the object.
#pragma once

#include <libkern/OSAtomic.h>

#include <cstdint>

namespace qorl::tavhtmlengine {

template <class Base>
class AtomicRefCounted : public Base {
 public:
  AtomicRefCounted() = default;
  AtomicRefCounted(const AtomicRefCounted&) = delete;
  AtomicRefCounted& operator=(const AtomicRefCounted&) = delete;

  void AddRef() const override { OSAtomicAdd32(1, &count_); }
  bool Release() const override {
    if (OSAtomicAdd32Barrier(-1, &count_) != 0) return false;
    delete this;
    return true;
  }
  bool HasOneRef() const override { return __atomic_load_n(&count_, __ATOMIC_SEQ_CST) == 1; }

 protected:
  ~AtomicRefCounted() override = default;

 private:
  mutable volatile int32_t count_ = 0;
};

}  // namespace qorl::tavhtmlengine
