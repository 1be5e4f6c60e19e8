#include "foundation/impl/string_functions.h"

#include <cstdarg>
#include <cstdio>

namespace ktfoundation {
namespace impl {

int KTStrSNPrintf_np(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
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
  const unsigned char lead = bytes[0];
  size_t trailing;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (available < trailing + 1) return 0;
  for (size_t i = 1; i <= trailing; ++i) {
    const unsigned char min = i == 1 ? low : 0x80;
    const unsigned char max = i == 1 ? high : 0xBF;
    if (bytes[i] < min || bytes[i] > max) return 0;
  }
  return trailing + 1;
}

}  // namespace impl
}  // namespace ktfoundation
