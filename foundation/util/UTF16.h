// UTF-16, little-endian: the units as they are in memory here.
#pragma once

#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace util {

// Units pass through unchanged (no surrogate checks); an odd final byte is never consumed.
class UTF16 : public IKTEncoding {
 public:
  UTF16() {}
  size_t Encode(const uint16_t* units, size_t count, unsigned char lossByte, unsigned char* output,
                size_t capacity, size_t& produced) override;
  size_t Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                size_t& produced) override;
  size_t EncodePreflight(const uint16_t* units, size_t count, unsigned char lossByte) override;
  size_t DecodePreflight(const unsigned char* bytes, size_t length) override;
  size_t MaxBytesForChars(size_t n) override { return 2 * n; }
  bool IsASCIISuperset() override { return false; }
  bool IsUnicode() override { return true; }
  uint32_t MaxValidCodePoint() override { return 0x10FFFF; }
  data::IKTString* GetName() override;

 protected:
  // Whether each unit's two bytes are swapped against memory order.
  virtual bool Swapped() { return false; }
};

}  // namespace util
}  // namespace ktfoundation
