/*
 * Helpers for formatting, ASCII case mapping and recognising UTF-8 sequences, which keep no state
 * between calls.
 */
#include "foundation/impl/string_functions.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/util/UTF8.h"

namespace ktfoundation {
namespace impl {

int KTStrSNPrintf_np(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The result is the full length even when the text was cut: 10 characters into a size of 8 store
  // 7 and a NUL, and answer 10.
  const int result = vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return result;
}

void KTStrToLower_np(uint16_t* units, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (units[i] >= 'A' && units[i] <= 'Z') units[i] = static_cast<uint16_t>(units[i] + 32);
  }
}

void KTStrToUpper_np(uint16_t* units, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (units[i] >= 'a' && units[i] <= 'z') units[i] = static_cast<uint16_t>(units[i] - 32);
  }
}

size_t KTUTF8SequenceLength(const unsigned char* bytes, size_t available) {
  uint32_t point;
  const int length = util::UTF8::Sequence(bytes, available, point);
  // An ASCII byte also answers 0, since only longer sequences count.
  return length > 1 ? static_cast<size_t>(length) : 0;
}

}  // namespace impl
}  // namespace ktfoundation
