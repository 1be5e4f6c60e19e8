// The heap primitives under strings, builders and byte blocks.
#pragma once

#include <cstddef>

namespace ktfoundation {
namespace base {

class KTMalloc {
 public:
  // calloc(count, 1); throws KTOutOfMemory when a non-zero count cannot be had.
  static void* Malloc(size_t count);
  static void Free(void* block);
  // Frees and answers null for a non-null block and size 0; otherwise realloc, throwing
  // KTOutOfMemory on failure (the block is then left as it was).
  static void* Realloc(void* block, size_t size);
};

}  // namespace base
}  // namespace ktfoundation
