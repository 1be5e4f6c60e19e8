// The process heap as an allocator.
#pragma once

#include "foundation/base/IKTAllocator.h"

namespace ktfoundation {
namespace base {

class Malloc : public IKTAllocator {
 public:
  Malloc() {}
  // Zero-filled; throws KTOutOfMemory.
  void* Allocate(size_t size) override;
  void Deallocate(void* block) override;
  void* Reallocate(void* block, size_t size) override;
};

}  // namespace base
}  // namespace ktfoundation
