#include "foundation/base/VMAlloc.h"

#include <unistd.h>

#include <cstdlib>

#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/base/KTUnsupportedOperation.h"

namespace ktfoundation {
namespace base {

void* VMAlloc::Allocate(size_t size) {
  // valloc is posix_memalign with the page size; glibc's valloc is obsolete.
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* block = KTMalloc::TryAligned(page, size);
  if (block == nullptr && size != 0) KTOutOfMemory::Throw();
  return block;
}

void VMAlloc::Deallocate(void* block) { free(block); }

void* VMAlloc::Reallocate(void*, size_t) {
  KTUnsupportedOperation::Throw(
      "virtual void *ktfoundation::base::VMAlloc::Reallocate(void *, size_t)");
}

}  // namespace base
}  // namespace ktfoundation
