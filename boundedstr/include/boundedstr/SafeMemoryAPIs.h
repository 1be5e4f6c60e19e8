#ifndef BOUNDEDSTR_SAFE_MEMORY_APIS_H
#define BOUNDEDSTR_SAFE_MEMORY_APIS_H

#include <stddef.h>

#include "boundedstr/SafeResultCodes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each answers SAFE_BAD_ARGUMENT for a null pointer (the destination is not touched) and
   SAFE_TOO_SMALL when count exceeds the destination size (nothing is written); otherwise it does
   the work and answers SAFE_OK. A count of 0 with valid pointers answers SAFE_OK. */

/* Copies count bytes; the regions must not overlap. */
int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count);

/* Copies count bytes; the regions may overlap. */
int memmove_safe(void* dest, size_t destSize, const void* src, size_t count);

/* Fills count bytes with the low byte of value. */
int memset_safe(void* dest, size_t destSize, int value, size_t count);

#ifdef __cplusplus
}
#endif

#endif
