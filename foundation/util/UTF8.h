// UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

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
  // Whether every byte belongs to a well-formed sequence, as Sequence reads them (an incomplete
  // sequence at the end is ill-formed).
  static bool IsWellFormed(const unsigned char* bytes, size_t length);
  // Decodes well-formed UTF-8 whole, in one pass, into `output`, which has room for `length`
  // units, and stores the number of units. False at the first sequence that IsWellFormed
  // refuses, with the output then unspecified.
  static bool DecodeWellFormed(const unsigned char* bytes, size_t length, uint16_t* output,
                               size_t& produced);
  bool IsASCIISuperset() override { return true; }
  bool IsUnicode() override { return true; }
  uint32_t MaxValidCodePoint() override { return 0x10FFFF; }
  data::IKTString* GetName() override;

  // The one reading of a sequence, for the decoder and for whoever must tell well-formed UTF-8
  // from other bytes: the sequence at `bytes` (of `available` > 0 bytes) as the Unicode
  // standard's table of well-formed byte sequences has it, where the second byte's range
  // depends on the lead byte, which rules out overlong forms, surrogate values and values above
  // U+10FFFF. Answers its length (1 to 4) with its code point in `point` when it is
  // well-formed; minus the length of its maximal invalid part (the start that could still have
  // begun a well-formed sequence, at least 1 byte) when it is not; 0 when it is a well-formed
  // start that the bytes end in.
  static int Sequence(const unsigned char* bytes, size_t available, uint32_t& point) {
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
      point = lead;
      return 1;
    }
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return -1;  // a stray continuation byte or a byte that never starts a sequence
    }
    for (int i = 1; i < length; ++i) {
      if (static_cast<size_t>(i) >= available) return 0;
      const unsigned char next = bytes[i];
      if (next < low || next > high) return -i;
      point = (point << 6) | (next & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    return length;
  }
};

}  // namespace util
}  // namespace ktfoundation
