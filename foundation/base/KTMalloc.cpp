#include "foundation/base/KTMalloc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "foundation/base/KTOutOfMemory.h"

namespace ktfoundation {
namespace base {

namespace {
std::atomic<KTMalloc::FailureHook> gFailureHook{nullptr};

bool Refused(size_t size) {
  const KTMalloc::FailureHook hook = gFailureHook.load(std::memory_order_acquire);
  return hook != nullptr && hook(size);
}
}  // namespace

void* KTMalloc::Malloc(size_t count) {
  void* block = TryZeroed(count);
  if (block == nullptr && count != 0) KTOutOfMemory::Throw();
  return block;
}

void KTMalloc::Free(void* block) { free(block); }

void* KTMalloc::Realloc(void* block, size_t size) {
  if (block != nullptr && size == 0) {
    free(block);
    return nullptr;
  }
  void* moved = Refused(size) ? nullptr : realloc(block, size);
  if (moved == nullptr) KTOutOfMemory::Throw();
  return moved;
}

void* KTMalloc::TryAllocate(size_t size) { return Refused(size) ? nullptr : malloc(size); }

// calloc passes by the heap's per-thread cache of small blocks, which malloc serves first: a
// small block is taken from malloc and cleared here, a large one from calloc, whose fresh pages
// are clear already.
constexpr size_t kClearedByCalloc = 64 * 1024;

void* KTMalloc::TryZeroed(size_t size) {
  if (Refused(size)) return nullptr;
  if (size >= kClearedByCalloc) return calloc(size, 1);
  void* block = malloc(size);
  if (block != nullptr) memset(block, 0, size);
  return block;
}

void* KTMalloc::TryAligned(size_t alignment, size_t size) {
  void* block = nullptr;
  if (Refused(size) || posix_memalign(&block, alignment, size) != 0) return nullptr;
  return block;
}

bool KTMalloc::Refuses(size_t size) { return Refused(size); }

void KTMalloc::SetFailureHook(FailureHook hook) {
  gFailureHook.store(hook, std::memory_order_release);
}

}  // namespace base
}  // namespace ktfoundation
