/*
 * Allocates counted objects and writes their reference count into the raw block before the
 * constructor runs. Heap and plain placement forms start at 1, the immortal form at a negative
 * count.
 */
#include "foundation/base/KTMemory.h"

#include <cstdlib>

#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/base/SmallBlockCache.h"

namespace ktfoundation {
namespace base {

void* KTMemory::operator new(size_t size) {
  // The malloc below bypasses KTMalloc, so the failure hook must be asked here, before the cache
  // can serve the block.
  if (KTMalloc::Refuses(size)) KTOutOfMemory::Throw();
  void* block = SmallBlockCache::Take(size);
  if (block == nullptr && (block = malloc(size)) == nullptr) KTOutOfMemory::Throw();
  SetCount(block, 1);
  return block;
}

void* KTMemory::operator new(size_t size, size_t extra, zerofill_t) {
  // Compared by subtraction because the sum could wrap: size 32 with extra SIZE_MAX - 10 would
  // request just 21 bytes.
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

// Objects of every size class are freed through here, whichever form made them.
void KTMemory::operator delete(void* block) noexcept {
  // A block the cache keeps must not be freed as well.
  if (block != nullptr && !SmallBlockCache::Keep(block)) free(block);
}

// Called by the language when a constructor throws after the zero-filled new.
void KTMemory::operator delete(void* block, size_t, zerofill_t) noexcept { operator delete(block); }

}  // namespace base
}  // namespace ktfoundation
