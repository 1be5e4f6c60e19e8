// UTF-8.
#pragma once

#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace util {

class UTF8 : public IKTEncoding {
 public:
  UTF8() {}
  // Surrogate pairs become one 4-byte sequence; an unpaired surrogate is written as the 3-byte
  // form of its own value. The loss byte is not used.
  size_t Encode(const uint16_t* units, size_t count, unsigned char lossByte, unsigned char* output,
                size_t capacity, size_t& produced) override;
  // Strict: every ill-formed sequence (stray continuation byte, bad lead byte, overlong form,
  // surrogate value, value above U+10FFFF) becomes one U+FFFD per maximal invalid part, and only
  // that part is consumed. An incomplete but so far valid sequence at the end is not consumed.
  size_t Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                size_t& produced) override;
  size_t MaxBytesForChars(size_t n) override { return 3 * n; }
  bool IsASCIISuperset() override { return true; }
  bool IsUnicode() override { return true; }
  uint32_t MaxValidCodePoint() override { return 0x10FFFF; }
  data::IKTString* GetName() override;
};

}  // namespace util
}  // namespace ktfoundation
