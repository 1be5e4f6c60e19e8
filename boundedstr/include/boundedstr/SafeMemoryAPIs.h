#ifndef BOUNDEDSTR_SAFE_MEMORY_APIS_H
#define BOUNDEDSTR_SAFE_MEMORY_APIS_H

#include <stddef.h>
#include <string.h>

#include "boundedstr/SafeResultCodes.h"

/* The checks cost about as much as a call, so callers get the bodies inline (as fortified
   memcpy does); SafeMemoryAPIs.c holds the one external definition of each. C callers without
   C99 inline semantics get plain declarations. */
#if defined(__cplusplus) || \
    (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L && !defined(__GNUC_GNU_INLINE__))
#define SAFE_MEMORY_INLINE inline
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Each answers SAFE_BAD_ARGUMENT for a null pointer (the destination is not touched) and
   SAFE_TOO_SMALL when count exceeds the destination size (nothing is written); otherwise it does
   the work and answers SAFE_OK. A count of 0 with valid pointers answers SAFE_OK. */

#ifdef SAFE_MEMORY_INLINE

/* Copies count bytes; the regions must not overlap. */
SAFE_MEMORY_INLINE int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count) {
  if (!dest || !src) return SAFE_BAD_ARGUMENT;
  if (count > destSize) return SAFE_TOO_SMALL;
  memcpy(dest, src, count);
  return SAFE_OK;
}

/* Copies count bytes; the regions may overlap. */
SAFE_MEMORY_INLINE int memmove_safe(void* dest, size_t destSize, const void* src, size_t count) {
  if (!dest || !src) return SAFE_BAD_ARGUMENT;
  if (count > destSize) return SAFE_TOO_SMALL;
  memmove(dest, src, count);
  return SAFE_OK;
}

/* Fills count bytes with the low byte of value. */
SAFE_MEMORY_INLINE int memset_safe(void* dest, size_t destSize, int value, size_t count) {
  if (!dest) return SAFE_BAD_ARGUMENT;
  if (count > destSize) return SAFE_TOO_SMALL;
  memset(dest, value, count);
  return SAFE_OK;
}

#else

int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count);
int memmove_safe(void* dest, size_t destSize, const void* src, size_t count);
int memset_safe(void* dest, size_t destSize, int value, size_t count);

#endif

#ifdef __cplusplus
}
#endif

#endif
