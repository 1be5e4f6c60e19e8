#include "boundedstr/SafeMemoryAPIs.h"

#include <string.h>

int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count) {
  if (dest == NULL || src == NULL) return SAFE_BAD_ARGUMENT;
  if (count > destSize) return SAFE_TOO_SMALL;
  memcpy(dest, src, count);
  return SAFE_OK;
}

int memmove_safe(void* dest, size_t destSize, const void* src, size_t count) {
  if (dest == NULL || src == NULL) return SAFE_BAD_ARGUMENT;
  if (count > destSize) return SAFE_TOO_SMALL;
  memmove(dest, src, count);
  return SAFE_OK;
}

int memset_safe(void* dest, size_t destSize, int value, size_t count) {
  if (dest == NULL) return SAFE_BAD_ARGUMENT;
  if (count > destSize) return SAFE_TOO_SMALL;
  memset(dest, value, count);
  return SAFE_OK;
}
