/*
 * Converts by plain copy, or with each unit's bytes exchanged when the virtual Swapped() says so,
 * so a subclass changes the byte order without its own loops. Both directions return input
 * consumed and store output made through `produced`.
 */
#include "foundation/util/UTF16.h"

#include <cstring>

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace util {

namespace {
uint16_t Swap(uint16_t unit) { return static_cast<uint16_t>((unit << 8) | (unit >> 8)); }
}  // namespace

size_t UTF16::Encode(const uint16_t* units, size_t count, unsigned char, unsigned char* output,
                     size_t capacity, size_t& produced) {
  // Whole units only: 7 bytes of capacity and 5 units give n = 3, 6 bytes. A null output still
  // gets these counts.
  const size_t n = capacity / 2 < count ? capacity / 2 : count;
  if (output != nullptr && n != 0) {
    if (Swapped()) {
      for (size_t i = 0; i < n; ++i) {
        output[2 * i] = static_cast<unsigned char>(units[i] >> 8);
        output[2 * i + 1] = static_cast<unsigned char>(units[i]);
      }
    } else {
      memcpy(output, units, 2 * n);
    }
  }
  produced = 2 * n;
  return n;
}

size_t UTF16::Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                     size_t& produced) {
  const size_t n = length / 2 < capacity ? length / 2 : capacity;
  if (output != nullptr && n != 0) {
    // The bytes may start at an odd address, so they are copied first and swapped in place.
    memcpy(output, bytes, 2 * n);
    if (Swapped()) {
      for (size_t i = 0; i < n; ++i) output[i] = Swap(output[i]);
    }
  }
  produced = n;
  return 2 * n;
}

size_t UTF16::EncodePreflight(const uint16_t*, size_t count, unsigned char) { return 2 * count; }

size_t UTF16::DecodePreflight(const unsigned char*, size_t length) { return length / 2; }

data::IKTString* UTF16::GetName() { return KTSTR("UTF-16LE"); }

}  // namespace util
}  // namespace ktfoundation
