/*
 * Converts between 16-bit units and single bytes, one for one. Encode fixes the limit at 127 and
 * leaves the work to EncodeUpTo. Both directions accept a null output, which measures without
 * writing and ignores the capacity.
 */
#include "foundation/util/ASCII.h"

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace util {

size_t ASCII::EncodeUpTo(uint16_t max, const uint16_t* units, size_t count, unsigned char lossByte,
                         unsigned char* output, size_t capacity, size_t& produced) {
  size_t i = 0;
  for (; i < count; ++i) {
    const uint16_t unit = units[i];
    // A zero lossByte means there is no substitute, so encoding stops before the first unit above
    // max. With max 127, units 65, 233, 66 give 1; with lossByte 63 all 3 are consumed.
    if (unit > max && lossByte == 0) break;
    if (output != nullptr) {
      if (i == capacity) break;
      output[i] = unit <= max ? static_cast<unsigned char>(unit) : lossByte;
    }
  }
  produced = i;
  return i;
}

size_t ASCII::Encode(const uint16_t* units, size_t count, unsigned char lossByte,
                     unsigned char* output, size_t capacity, size_t& produced) {
  return EncodeUpTo(127, units, count, lossByte, output, capacity, produced);
}

size_t ASCII::Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                     size_t& produced) {
  const size_t n = output != nullptr && capacity < length ? capacity : length;
  if (output != nullptr) {
    for (size_t i = 0; i < n; ++i) output[i] = bytes[i];
  }
  produced = n;
  return n;
}

data::IKTString* ASCII::GetName() { return KTSTR("US-ASCII"); }

}  // namespace util
}  // namespace ktfoundation
