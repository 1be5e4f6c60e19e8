// US-ASCII: one byte per unit up to 127.
#pragma once

#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace util {

class ASCII : public IKTEncoding {
 public:
  ASCII() {}
  size_t Encode(const uint16_t* units, size_t count, unsigned char lossByte, unsigned char* output,
                size_t capacity, size_t& produced) override;
  // Every byte becomes the unit of the same value; none is rejected.
  size_t Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                size_t& produced) override;
  size_t MaxBytesForChars(size_t n) override { return n; }
  bool IsASCIISuperset() override { return true; }
  bool IsUnicode() override { return false; }
  uint32_t MaxValidCodePoint() override { return 127; }
  data::IKTString* GetName() override;

 protected:
  // Encodes units up to `max` as themselves.
  static size_t EncodeUpTo(uint16_t max, const uint16_t* units, size_t count,
                           unsigned char lossByte, unsigned char* output, size_t capacity,
                           size_t& produced);
};

}  // namespace util
}  // namespace ktfoundation
