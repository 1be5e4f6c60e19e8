// The heap primitives under strings, builders and byte blocks. Every allocation of the library
// comes from here, which lets tests make allocations fail where they choose (SetFailureHook).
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

  // The raw forms, which answer null instead of throwing: malloc (not zero-filled), calloc, and a
  // block that starts at a multiple of `alignment` (a power of two and of the pointer size).
  static void* TryAllocate(size_t size);
  static void* TryZeroed(size_t size);
  static void* TryAligned(size_t alignment, size_t size);

  // For tests: when set, the hook is asked before every allocation of the library with the size
  // wanted, and an answer of true makes that allocation fail as an exhausted heap would. Null,
  // the default, lets every allocation through.
  typedef bool (*FailureHook)(size_t size);
  static void SetFailureHook(FailureHook hook);
  // Asks the hook, as each of the calls above does: whether an allocation of the size is to fail.
  // For allocators over these primitives that serve some requests without them.
  static bool Refuses(size_t size);
};

}  // namespace base
}  // namespace ktfoundation
