/*
 * Takes and resizes blocks through KTMalloc and gives them back with the C library's free, for
 * which null is a no-op.
 */
#include "foundation/base/Malloc.h"

#include <cstdlib>

#include "foundation/base/KTMalloc.h"

namespace ktfoundation {
namespace base {

void* Malloc::Allocate(size_t size) { return KTMalloc::Malloc(size); }

void Malloc::Deallocate(void* block) { free(block); }

void* Malloc::Reallocate(void* block, size_t size) { return KTMalloc::Realloc(block, size); }

}  // namespace base
}  // namespace ktfoundation
