/*
 * Converts between UTF-16 units and UTF-8 bytes, copying ASCII runs in blocks and taking the rest
 * one code point per turn. The decoder and both well-formedness routines read through Sequence, so
 * they agree on what is valid: Decode replaces bad parts, the other two refuse the text. Encode
 * and Decode return the input consumed and store the output size in `produced`, so a caller can
 * see where conversion stopped. No state is kept between calls.
 */
#include "foundation/util/UTF8.h"

#include <cstring>

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace util {

namespace {
constexpr uint16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Text is mostly ASCII: runs of it are taken eight at a time.
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
// Four units at once: a lane is non-zero under 0xFF80 exactly when its unit is 0x80 or more. All
// lanes are alike, so byte order does not matter.
constexpr uint64_t kUnitHighBits = 0xFF80FF80FF80FF80ULL;

// The ASCII bytes at the start of a block of `count`, widened into `output` (which has room).
size_t WidenASCII(const unsigned char* bytes, size_t count, uint16_t* output) {
  size_t done = 0;
  while (count - done >= 8) {
    uint64_t block;
    // memcpy because `bytes` may have any alignment.
    memcpy(&block, bytes + done, 8);
    // A mixed block is left to the byte loop below, which still takes the ASCII in front: "abc"
    // followed by 0xC3 yields 3.
    if ((block & kHighBits) != 0) break;
    for (size_t i = 0; i < 8; ++i) output[done + i] = bytes[done + i];
    done += 8;
  }
  while (done < count && bytes[done] < 0x80) {
    output[done] = bytes[done];
    ++done;
  }
  return done;
}

// Writes a code point as its one unit or its surrogate pair; answers how many units.
size_t PutPoint(uint32_t point, uint16_t* output) {
  if (point < 0x10000) {
    output[0] = static_cast<uint16_t>(point);
    return 1;
  }
  // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D; the low ten bits, 0x200,
  // give 0xDE00. The subtraction does not touch those low bits, so the second unit skips it.
  output[0] = static_cast<uint16_t>(0xD800 + ((point - 0x10000) >> 10));
  output[1] = static_cast<uint16_t>(0xDC00 + (point & 0x3FF));
  return 2;
}

// The ASCII units at the start of a block of `count`, narrowed into `output` (which has room).
size_t NarrowASCII(const uint16_t* units, size_t count, unsigned char* output) {
  size_t done = 0;
  while (count - done >= 4) {
    uint64_t block;
    memcpy(&block, units + done, 8);
    if ((block & kUnitHighBits) != 0) break;
    for (size_t i = 0; i < 4; ++i) output[done + i] = static_cast<unsigned char>(units[done + i]);
    done += 4;
  }
  while (done < count && units[done] < 0x80) {
    output[done] = static_cast<unsigned char>(units[done]);
    ++done;
  }
  return done;
}
}  // namespace

size_t UTF8::Encode(const uint16_t* units, size_t count, unsigned char, unsigned char* output,
                    size_t capacity, size_t& produced) {
  size_t consumed = 0;
  size_t written = 0;
  while (consumed < count && written < capacity) {
    // NarrowASCII writes, so a null output goes the slower way below, which only counts. Here it
    // takes at least one unit, as this one is ASCII and there is room, so the loop advances.
    if (output != nullptr && units[consumed] < 0x80) {
      const size_t room = capacity - written;
      const size_t ascii = NarrowASCII(
          units + consumed, count - consumed < room ? count - consumed : room, output + written);
      consumed += ascii;
      written += ascii;
      continue;
    }
    uint32_t point = units[consumed];
    size_t taken = 1;
    // A high surrogate that is the last unit given counts as unpaired, so a pair split over two
    // calls comes out as two 3-byte forms.
    if (IsHighSurrogate(point) && consumed + 1 < count && IsLowSurrogate(units[consumed + 1])) {
      // 0xD83D 0xDE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
      point = ((point - 0xD800) << 10) + (units[consumed + 1] - 0xDC00) + 0x10000;
      taken = 2;
    }
    const size_t size = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    if (output != nullptr) {
      // A sequence is never split: with 2 bytes left for a 3-byte form, the unit stays unconsumed.
      if (capacity - written < size) break;
      unsigned char* out = output + written;
      // The lead byte holds the top bits and each later byte six more: U+20AC becomes E2 82 AC.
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

size_t UTF8::Decode(const unsigned char* bytes, size_t length, uint16_t* output, size_t capacity,
                    size_t& produced) {
  size_t consumed = 0;
  size_t written = 0;
  while (consumed < length && written < capacity) {
    if (bytes[consumed] < 0x80) {
      if (output == nullptr) {
        ++written;
        ++consumed;
        continue;
      }
      const size_t room = capacity - written;
      const size_t ascii = WidenASCII(
          bytes + consumed, length - consumed < room ? length - consumed : room, output + written);
      consumed += ascii;
      written += ascii;
      continue;
    }
    uint32_t point = 0;
    const int sequence = Sequence(bytes + consumed, length - consumed, point);
    if (sequence == 0) break;  // incomplete at the end of the input: left unconsumed
    if (sequence < 0) {
      // The invalid part stands for one replacement; the byte after it begins the next sequence.
      if (output != nullptr) output[written] = kReplacement;
      ++written;
      // The negated result is the length to skip. E2 82 41 answers -2: one replacement for two
      // bytes, then 0x41 is read as ASCII.
      consumed += static_cast<size_t>(-sequence);
      continue;
    }
    const size_t units = point >= 0x10000 ? 2 : 1;
    // Both halves of a pair must fit, otherwise its four bytes stay unconsumed.
    if (capacity - written < units) break;
    if (output != nullptr) PutPoint(point, output + written);
    written += units;
    consumed += static_cast<size_t>(sequence);
  }
  produced = written;
  return consumed;
}

bool UTF8::IsWellFormed(const unsigned char* bytes, size_t length) {
  for (size_t at = 0; at < length;) {
    uint64_t block;
    if (length - at >= 8 && (memcpy(&block, bytes + at, 8), (block & kHighBits) == 0)) {
      at += 8;
      continue;
    }
    uint32_t point = 0;
    const int sequence = Sequence(bytes + at, length - at, point);
    // Zero, a sequence cut off by the end, is refused too; Decode would merely stop there.
    if (sequence <= 0) return false;
    at += static_cast<size_t>(sequence);
  }
  return true;
}

bool UTF8::DecodeWellFormed(const unsigned char* bytes, size_t length, uint16_t* output,
                            size_t& produced) {
  size_t consumed = 0;
  size_t written = 0;
  while (consumed < length) {
    if (bytes[consumed] < 0x80) {
      // No capacity check is needed: one to three bytes make one unit and four make two, so
      // `written` never passes `consumed`.
      const size_t ascii = WidenASCII(bytes + consumed, length - consumed, output + written);
      consumed += ascii;
      written += ascii;
      continue;
    }
    uint32_t point = 0;
    const int sequence = Sequence(bytes + consumed, length - consumed, point);
    if (sequence <= 0) return false;
    written += PutPoint(point, output + written);
    consumed += static_cast<size_t>(sequence);
  }
  produced = written;
  return true;
}

data::IKTString* UTF8::GetName() { return KTSTR("UTF-8"); }

}  // namespace util
}  // namespace ktfoundation
