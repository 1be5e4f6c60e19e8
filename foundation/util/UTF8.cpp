#include "foundation/util/UTF8.h"

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace util {

namespace {
constexpr uint16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace

size_t UTF8::Encode(const uint16_t* units, size_t count, unsigned char, unsigned char* output,
                    size_t capacity, size_t& produced) {
  size_t consumed = 0;
  size_t written = 0;
  while (consumed < count && written < capacity) {
    uint32_t point = units[consumed];
    size_t taken = 1;
    if (IsHighSurrogate(point) && consumed + 1 < count && IsLowSurrogate(units[consumed + 1])) {
      point = ((point - 0xD800) << 10) + (units[consumed + 1] - 0xDC00) + 0x10000;
      taken = 2;
    }
    const size_t size = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    if (output != nullptr) {
      if (capacity - written < size) break;
      unsigned char* out = output + written;
      switch (size) {
        case 1:
          out[0] = static_cast<unsigned char>(point);
          break;
        case 2:
          out[0] = static_cast<unsigned char>(0xC0 | (point >> 6));
          out[1] = static_cast<unsigned char>(0x80 | (point & 0x3F));
          break;
        case 3:
          out[0] = static_cast<unsigned char>(0xE0 | (point >> 12));
          out[1] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
          out[2] = static_cast<unsigned char>(0x80 | (point & 0x3F));
          break;
        default:
          out[0] = static_cast<unsigned char>(0xF0 | (point >> 18));
          out[1] = static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F));
          out[2] = static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F));
          out[3] = static_cast<unsigned char>(0x80 | (point & 0x3F));
          break;
      }
    }
    written += size;
    consumed += taken;
  }
  produced = written;
  return consumed;
}

// Well-formed sequences as the Unicode standard defines them (its table of well-formed byte
// sequences): the second byte's range depends on the lead byte, which rules out overlong forms,
// surrogate values and values above U+10FFFF.
size_t UTF8::Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                    size_t& produced) {
  size_t consumed = 0;
  size_t written = 0;
  while (consumed < length && written < capacity) {
    const unsigned char lead = bytes[consumed];
    if (lead < 0x80) {
      if (output != nullptr) output[written] = lead;
      ++written;
      ++consumed;
      continue;
    }
    size_t trailing;
    uint32_t point;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trailing = 1;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trailing = 2;
      point = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trailing = 3;
      point = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A stray continuation byte or a byte that never starts a sequence.
      if (output != nullptr) output[written] = kReplacement;
      ++written;
      ++consumed;
      continue;
    }
    size_t valid = 1;  // bytes of the sequence that are well-formed so far
    bool broken = false;
    while (valid <= trailing) {
      if (consumed + valid >= length) break;
      const unsigned char next = bytes[consumed + valid];
      const unsigned char min = valid == 1 ? low : 0x80;
      const unsigned char max = valid == 1 ? high : 0xBF;
      if (next < min || next > max) {
        broken = true;
        break;
      }
      point = (point << 6) | (next & 0x3F);
      ++valid;
    }
    if (broken) {
      // The well-formed start of the sequence stands for one replacement; the offending byte
      // begins the next sequence.
      if (output != nullptr) output[written] = kReplacement;
      ++written;
      consumed += valid;
      continue;
    }
    if (valid <= trailing) break;  // incomplete at the end of the input: left unconsumed
    if (point >= 0x10000) {
      if (capacity - written < 2) break;
      if (output != nullptr) {
        output[written] = static_cast<uint16_t>(0xD800 + ((point - 0x10000) >> 10));
        output[written + 1] = static_cast<uint16_t>(0xDC00 + (point & 0x3FF));
      }
      written += 2;
    } else {
      if (output != nullptr) output[written] = static_cast<uint16_t>(point);
      ++written;
    }
    consumed += trailing + 1;
  }
  produced = written;
  return consumed;
}

data::IKTString* UTF8::GetName() { return KTSTR("UTF-8"); }

}  // namespace util
}  // namespace ktfoundation
