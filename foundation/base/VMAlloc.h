// Page-aligned blocks.
#pragma once

#include "foundation/base/IKTAllocator.h"

namespace ktfoundation {
namespace base {

class VMAlloc : public IKTAllocator {
 public:
  VMAlloc() {}
  // Page-aligned, not zero-filled; throws KTOutOfMemory.
  void* Allocate(size_t size) override;
  void Deallocate(void* block) override;
  // Always throws KTUnsupportedOperation.
  void* Reallocate(void* block, size_t size) override;
};

}  // namespace base
}  // namespace ktfoundation
