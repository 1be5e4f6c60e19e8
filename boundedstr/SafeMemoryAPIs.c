#include "boundedstr/SafeMemoryAPIs.h"

#ifndef SAFE_MEMORY_INLINE
#error "the memory routines' external definitions need C99 inline semantics"
#endif

/* The external definitions of the header's inline routines, for callers that do not inline them
   or take their addresses. */
extern inline int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count);
extern inline int memmove_safe(void* dest, size_t destSize, const void* src, size_t count);
extern inline int memset_safe(void* dest, size_t destSize, int value, size_t count);
