#include "foundation/base/KTMemory.h"

#include <cstdlib>

#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"

namespace ktfoundation {
namespace base {

void* KTMemory::operator new(size_t size) {
  void* block = KTMalloc::TryAllocate(size);
  if (block == nullptr) KTOutOfMemory::Throw();
  SetCount(block, 1);
  return block;
}

void* KTMemory::operator new(size_t size, size_t extra, zerofill_t) {
  if (extra > SIZE_MAX - size) KTOutOfMemory::Throw();
  void* block = KTMalloc::TryZeroed(size + extra);
  if (block == nullptr) KTOutOfMemory::Throw();
  SetCount(block, 1);
  return block;
}

void* KTMemory::operator new(size_t, void* where) noexcept {
  SetCount(where, 1);
  return where;
}

void* KTMemory::operator new(size_t, void* where, immortal_t) noexcept {
  SetCount(where, kImmortalCount);
  return where;
}

void KTMemory::operator delete(void* block) noexcept { free(block); }

void KTMemory::operator delete(void* block, size_t, zerofill_t) noexcept { free(block); }

}  // namespace base
}  // namespace ktfoundation
