#include "foundation/base/KTMalloc.h"

#include <cstdlib>

#include "foundation/base/KTOutOfMemory.h"

namespace ktfoundation {
namespace base {

void* KTMalloc::Malloc(size_t count) {
  void* block = calloc(count, 1);
  if (block == nullptr && count != 0) KTOutOfMemory::Throw();
  return block;
}

void KTMalloc::Free(void* block) { free(block); }

void* KTMalloc::Realloc(void* block, size_t size) {
  if (block != nullptr && size == 0) {
    free(block);
    return nullptr;
  }
  void* moved = realloc(block, size);
  if (moved == nullptr) KTOutOfMemory::Throw();
  return moved;
}

}  // namespace base
}  // namespace ktfoundation
