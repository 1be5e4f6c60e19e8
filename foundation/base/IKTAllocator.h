// Sources of raw memory blocks.
#pragma once

#include <cstddef>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace base {

class IKTAllocator : public IKTType {
 public:
  virtual void* Allocate(size_t size) = 0;
  virtual void Deallocate(void* block) = 0;
  virtual void* Reallocate(void* block, size_t size) = 0;

  // The process heap, zero-filled blocks (immortal).
  static IKTAllocator* Malloc();
  // Page-aligned blocks (immortal).
  static IKTAllocator* VM_Allocator();

 protected:
  IKTAllocator() {}
};

}  // namespace base
}  // namespace ktfoundation
