// The character encodings and the URL encoder with random bytes, units and output sizes. Every
// output buffer is a heap block of exactly the size given, so a byte written past it is caught.
// UTF-8 encoding is checked against the standard bit layout; decoding against what well-formed
// text must give, against itself (a decode stopped by a small output and taken up again gives
// what one decode of it all gives) and against its preflight; every conversion against its round
// trip and the string factories built on it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation/util/KTURLEncoder.h"

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::base::KTIllegalArgument;
using ktfoundation::data::IKTString;
using ktfoundation::util::IKTEncoding;
using ktfoundation::util::KTURLEncoder;

// Each comparison in the tests below ends here. A failed one prints its message and aborts the
// process, so it never unwinds as an exception and the catch blocks further down can't swallow it.
void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "encoding_fuzzer: %s\n", what);
  abort();
}

// The standard UTF-8 form of units, pairs joined and lone surrogates as their own value.
std::vector<uint8_t> Utf8Of(const std::vector<uint16_t>& units) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t point = units[i];
    // A pair needs a high half directly followed by a low half, and the index test keeps a high
    // half at the very end from reading past the vector. Such a half falls through as its own
    // value.
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment inside the index
      // steps onto the low half, so the loop doesn't visit it a second time.
      point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (point < 0x80) {
      out.push_back(static_cast<uint8_t>(point));
    } else if (point < 0x800) {
      out.push_back(static_cast<uint8_t>(0xC0 | (point >> 6)));
      out.push_back(static_cast<uint8_t>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
      // Lone surrogates land in this three-byte branch too: D800 becomes ED A0 80. The encoder
      // tests expect these bytes, so they hold for input that isn't valid UTF-16.
      out.push_back(static_cast<uint8_t>(0xE0 | (point >> 12)));
      out.push_back(static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | (point & 0x3F)));
    } else {
      out.push_back(static_cast<uint8_t>(0xF0 | (point >> 18)));
      out.push_back(static_cast<uint8_t>(0x80 | ((point >> 12) & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | (point & 0x3F)));
    }
  }
  return out;
}

std::vector<uint16_t> RandomUnits(FuzzedDataProvider& in) {
  std::vector<uint16_t> units;
  const size_t count = in.ConsumeIntegralInRange<size_t>(0, 64);
  for (size_t i = 0; i < count; ++i) {
    // A uniformly drawn unit is a surrogate only once in 32 times, so one case in four draws from
    // that range alone. That makes both lone halves and real pairs common.
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:
        units.push_back(in.ConsumeIntegralInRange<uint16_t>(0, 0x7F));
        break;
      case 1:
        units.push_back(in.ConsumeIntegralInRange<uint16_t>(0xD800, 0xDFFF));
        break;
      default:
        units.push_back(in.ConsumeIntegral<uint16_t>());
        break;
    }
  }
  return units;
}

// A block of exactly `size` elements (one more, never touched, for size 0).
template <typename T>
std::vector<T> Room(size_t size) {
  // An empty vector may have a null data(), so size 0 still gets one element and a usable pointer.
  // The fill value lets a caller see whether that spare element was written.
  return std::vector<T>(size == 0 ? 1 : size, T(0x5A));
}

// What one decode call gave: the units it wrote, and how many bytes it took, counted from the
// offset the decode began at and not from the start of the buffer.
struct Decoded {
  std::vector<uint16_t> units;
  size_t consumed = 0;
};

// Needs `from` to be at most bytes.size(), since the remaining length is an unsigned subtraction.
// Callers pass 0 or the consumed count of an earlier decode, which the check below has already
// bounded.
Decoded DecodeUtf8(const std::vector<uint8_t>& bytes, size_t from, size_t capacity) {
  Decoded out;
  std::vector<uint16_t> room = Room<uint16_t>(capacity);
  // Larger than any capacity used here, so a decoder that leaves the count unset fails the next
  // check instead of passing by luck. That check must also come before the assign, which trusts
  // `produced` as a range within the room.
  size_t produced = 99999;
  out.consumed = IKTEncoding::UTF8()->Decode(bytes.data() + from, bytes.size() - from, room.data(),
                                             capacity, produced);
  Check(out.consumed <= bytes.size() - from && produced <= capacity, "UTF-8 decode: counts");
  if (capacity == 0) Check(room[0] == 0x5A, "UTF-8 decode wrote into no room");
  out.units.assign(room.begin(), room.begin() + static_cast<long>(produced));
  return out;
}

// A code point that is no surrogate, of any length in UTF-8.
uint32_t RandomPoint(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeIntegralInRange<uint32_t>(0, 0x7F);
    case 1:
      return in.ConsumeIntegralInRange<uint32_t>(0x80, 0x7FF);
    case 2: {
      const uint32_t point = in.ConsumeIntegralInRange<uint32_t>(0x800, 0xFFFF);
      // Surrogates are moved down by 0x800 rather than drawn again: D800 becomes D000 and DFFF
      // becomes D7FF, which are still three bytes long in UTF-8.
      return point >= 0xD800 && point <= 0xDFFF ? point - 0x800 : point;
    }
    default:
      return in.ConsumeIntegralInRange<uint32_t>(0x10000, 0x10FFFF);
  }
}

void FuzzUtf8Decode(FuzzedDataProvider& in) {
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> expected;
  const bool wellFormed = in.ConsumeBool();
  if (wellFormed) {
    // Text of whole characters decodes to exactly their units.
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 24);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t point = RandomPoint(in);
      std::vector<uint16_t> units;
      if (point >= 0x10000) {
        // For 0x1F600 this gives D83D and DE00. The low half needs no subtraction, because 0x10000
        // has no bits among the lowest ten.
        units = {static_cast<uint16_t>(0xD800 + ((point - 0x10000) >> 10)),
                 static_cast<uint16_t>(0xDC00 + (point & 0x3FF))};
      } else {
        units = {static_cast<uint16_t>(point)};
      }
      const std::vector<uint8_t> encoded = Utf8Of(units);
      bytes.insert(bytes.end(), encoded.begin(), encoded.end());
      expected.insert(expected.end(), units.begin(), units.end());
    }
  } else {
    bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64));
  }
  // Well-formed UTF-8 never has more units than bytes (four bytes give two units at most), so with
  // this room only the input itself can end the decode. The result is the reference for the checks
  // that follow.
  const Decoded whole = DecodeUtf8(bytes, 0, bytes.size() + 1);
  if (wellFormed) {
    Check(whole.consumed == bytes.size() && whole.units == expected, "UTF-8 decode of whole text");
  }
  Check(utf8->DecodePreflight(bytes.data(), bytes.size()) == whole.units.size(),
        "UTF-8 decode preflight");
  // Stopped by a small output and taken up again where it stopped, a decode gives the same units.
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, whole.units.size() + 1);
  const Decoded part = DecodeUtf8(bytes, 0, capacity);
  Check(part.consumed <= whole.consumed, "UTF-8 decode consumed more with less room");
  Check(std::equal(part.units.begin(), part.units.end(), whole.units.begin()),
        "UTF-8 decode with less room is no prefix");
  // With a single character 0x1F600 and room for one unit, nothing is written, as half a pair must
  // not be, and exactly one unit stays free. A larger gap would mean the decoder gave up too
  // early.
  if (part.units.size() < capacity && capacity < whole.units.size()) {
    // It stopped with room left: only a pair that did not fit may do that.
    Check(capacity - part.units.size() == 1, "UTF-8 decode stopped with room left");
  }
  // Resuming works only if the first call didn't count the bytes of a character whose units it
  // couldn't write. Otherwise that character would be missing from the joined units.
  const Decoded rest = DecodeUtf8(bytes, part.consumed, bytes.size() + 1);
  std::vector<uint16_t> joined = part.units;
  joined.insert(joined.end(), rest.units.begin(), rest.units.end());
  Check(joined == whole.units && part.consumed + rest.consumed == whole.consumed,
        "UTF-8 decode taken up again");
  // The string factory takes all of the bytes or reports that it could not.
  try {
    IKTString* text =
        IKTString::UTF8String(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Together with the check in the catch block this ties the factory to the decoder in both
    // directions: it succeeds exactly when the decoder consumes every byte. The catch also
    // compares the message, so rewording that exception breaks this test.
    Check(whole.consumed == bytes.size(), "UTF8String accepted bytes it cannot decode whole");
    Check(text->Length() == static_cast<int32_t>(whole.units.size()), "UTF8String length");
    for (int32_t i = 0; i < text->Length(); ++i) {
      Check(text->Get(i) == whole.units[static_cast<size_t>(i)], "UTF8String units");
    }
  } catch (const KTIllegalArgument& e) {
    Check(strcmp(e.What()->UTF8String(), "decode failed") == 0, "UTF8String's error");
    Check(whole.consumed < bytes.size(), "UTF8String refused bytes it can decode whole");
  }
}

void FuzzUtf8Encode(FuzzedDataProvider& in) {
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  const std::vector<uint16_t> units = RandomUnits(in);
  const std::vector<uint8_t> whole = Utf8Of(units);
  Check(utf8->EncodePreflight(units.data(), units.size(), 0) == whole.size(),
        "UTF-8 encode preflight");
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, whole.size() + 4);
  std::vector<uint8_t> room = Room<uint8_t>(capacity);
  size_t produced = 99999;
  const size_t consumed =
      utf8->Encode(units.data(), units.size(), 0, room.data(), capacity, produced);
  // Whole characters only: what was consumed encodes to exactly what was produced.
  Check(consumed <= units.size() && produced <= capacity, "UTF-8 encode: counts");
  const std::vector<uint16_t> taken(units.begin(), units.begin() + static_cast<long>(consumed));
  const std::vector<uint8_t> expected = Utf8Of(taken);
  // The size is compared first, so std::equal reads no further than the bytes produced. A
  // character cut off in the middle would make the two sizes differ.
  Check(expected.size() == produced && std::equal(expected.begin(), expected.end(), room.begin()),
        "UTF-8 encode: bytes");
  // With less room the encoder may stop short of the capacity, because the next character may need
  // more bytes than are left. A full count is therefore required only when everything fits.
  if (capacity >= whole.size()) Check(consumed == units.size(), "UTF-8 encode stopped early");
  // Decoding gives every unit back; a lone surrogate is no character, and what it decodes to is
  // not settled here.
  bool lone = false;
  // Pairs are skipped as a whole, so in D83D D83D DE00 the first unit counts as lone and the other
  // two as a pair.
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
        units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (units[i] >= 0xD800 && units[i] <= 0xDFFF) {
      lone = true;
    }
  }
  if (!lone) {
    const Decoded back = DecodeUtf8(whole, 0, units.size() + 1);
    Check(back.units == units && back.consumed == whole.size(), "UTF-8 round trip");
  }
  IKTString* text = IKTString::String(units.data(), units.size());
  const char* bytes = text->UTF8String();
  // Up to the first NUL, which ends the C text.
  const size_t length = strlen(bytes);
  Check(length <= whole.size() && (length == 0 || memcmp(bytes, whole.data(), length) == 0),
        "UTF8String() of a string");
}

void FuzzUtf16(FuzzedDataProvider& in) {
  IKTEncoding* encoding = in.ConsumeBool() ? IKTEncoding::UTF16LE() : IKTEncoding::UTF16BE();
  // Compares object addresses, so it relies on UTF16BE() returning the same instance on each call.
  const bool big = encoding == IKTEncoding::UTF16BE();
  const std::vector<uint16_t> units = RandomUnits(in);
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, units.size() * 2 + 3);
  std::vector<uint8_t> room = Room<uint8_t>(capacity);
  size_t produced = 0;
  const size_t consumed =
      encoding->Encode(units.data(), units.size(), 0, room.data(), capacity, produced);
  // An odd capacity leaves its last byte unused: room for 5 bytes and 4 units gives 2 units
  // consumed and 4 bytes produced. Surrogates get no special treatment, so a pair may be split
  // here.
  Check(consumed == std::min(capacity / 2, units.size()) && produced == 2 * consumed,
        "UTF-16 encode: counts");
  for (size_t i = 0; i < consumed; ++i) {
    const uint16_t unit = big ? static_cast<uint16_t>(room[2 * i] << 8 | room[2 * i + 1])
                              : static_cast<uint16_t>(room[2 * i + 1] << 8 | room[2 * i]);
    Check(unit == units[i], "UTF-16 encode: bytes");
  }
  // An odd byte at the end is never consumed.
  std::vector<uint8_t> bytes(room.begin(), room.begin() + static_cast<long>(produced));
  if (in.ConsumeBool()) bytes.push_back(in.ConsumeIntegral<uint8_t>());
  const size_t unitRoom = in.ConsumeIntegralInRange<size_t>(0, bytes.size() / 2 + 2);
  std::vector<uint16_t> back = Room<uint16_t>(unitRoom);
  size_t count = 0;
  const size_t read = encoding->Decode(bytes.data(), bytes.size(), back.data(), unitRoom, count);
  Check(count == std::min(bytes.size() / 2, unitRoom) && read == 2 * count, "UTF-16 decode");
  // `count` can't exceed the units encoded above, since the optional extra byte adds no whole
  // unit. Comparing against the start of `units` therefore stays in range.
  Check(std::equal(back.begin(), back.begin() + static_cast<long>(count), units.begin()),
        "UTF-16 round trip");
  Check(encoding->DecodePreflight(bytes.data(), bytes.size()) == bytes.size() / 2,
        "UTF-16 decode preflight");
}

void FuzzSingleByte(FuzzedDataProvider& in) {
  const bool latin = in.ConsumeBool();
  IKTEncoding* encoding = latin ? IKTEncoding::ISO_Latin_1() : IKTEncoding::ASCII();
  const uint16_t limit = latin ? 0xFF : 0x7F;
  const std::vector<uint16_t> units = RandomUnits(in);
  // Zero means no substitute: encoding stops at the first unit above the limit. For 41 E9 42 in
  // ASCII that consumes one unit, while '?' consumes all three and writes 41 3F 42.
  const unsigned char loss = in.ConsumeBool() ? 0 : '?';
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, units.size() + 2);
  std::vector<uint8_t> room = Room<uint8_t>(capacity);
  size_t produced = 0;
  const size_t consumed =
      encoding->Encode(units.data(), units.size(), loss, room.data(), capacity, produced);
  size_t expected = 0;
  while (expected < units.size() && expected < capacity && (loss != 0 || units[expected] <= limit))
    ++expected;
  Check(consumed == expected && produced == expected, "single-byte encode: counts");
  for (size_t i = 0; i < consumed; ++i) {
    Check(room[i] == (units[i] <= limit ? units[i] : loss), "single-byte encode: bytes");
  }
  const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 32));
  std::vector<uint16_t> back = Room<uint16_t>(bytes.size());
  size_t count = 0;
  Check(encoding->Decode(bytes.data(), bytes.size(), back.data(), bytes.size(), count) ==
                bytes.size() &&
            count == bytes.size(),
        "single-byte decode: counts");
  // Each byte must come back as the unit of the same value. This holds for ASCII as well, where
  // bytes from 0x80 up are expected to pass through unchanged.
  for (size_t i = 0; i < count; ++i) Check(back[i] == bytes[i], "single-byte decode: units");
}

bool Unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

void FuzzUrl(FuzzedDataProvider& in) {
  const std::string raw = in.ConsumeRandomLengthString(64);
  // The encoder takes a C string, so the model must end at the first NUL too. Without a NUL, find
  // gives npos and substr keeps the whole text.
  const std::string text = raw.substr(0, raw.find('\0'));
  const bool plus = in.ConsumeBool();
  IKTString* encoded = KTURLEncoder::Encode(text.c_str(), plus);
  const std::string out = encoded->UTF8String();
  std::string expected;
  static const char kHex[] = "0123456789abcdef";
  // The unsigned type keeps `c >> 4` within 0 to 15 for bytes from 0x80 up. With `plus` set, a
  // space becomes "+" and a real plus sign "%2b", so the two stay distinct; hex digits must be
  // lower case.
  for (unsigned char c : text) {
    if (Unreserved(static_cast<char>(c))) {
      expected += static_cast<char>(c);
    } else if (c == ' ' && plus) {
      expected += '+';
    } else {
      expected += '%';
      expected += kHex[c >> 4];
      expected += kHex[c & 15];
    }
  }
  Check(out == expected, "URL encode");
  // Decoding the encoded text gives the text back, as UTF-8 decodes it.
  IKTString* direct = nullptr;
  // A null `direct` records that the bytes are not acceptable UTF-8. The decoder of the escaped
  // text must then refuse them as well, and must accept them otherwise.
  try {
    direct = IKTString::UTF8String(text.c_str());
  } catch (const KTIllegalArgument&) {
  }
  try {
    IKTString* decoded = KTURLEncoder::Decode(out.c_str());
    Check(direct != nullptr && decoded->Equals(direct), "URL round trip");
  } catch (const KTIllegalArgument&) {
    Check(direct == nullptr, "URL decode refused what UTF-8 takes");
  }
  // Any text decodes, or is refused as a string is, never worse.
  try {
    // Here the raw text goes in unescaped, so stray or incomplete "%" sequences reach the decoder.
    // The result is ignored; only the kind of failure matters.
    KTURLEncoder::Decode(text.c_str());
  } catch (const KTIllegalArgument& e) {
    Check(strcmp(e.What()->UTF8String(), "decode failed") == 0, "URL decode's error");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Declared ahead of the loop so that it outlives the strings created in all rounds.
  IKTAutoReleasePool::Scope pool;
  FuzzedDataProvider in(data, size);
  // One input can drive up to eight tests in a row, each taking its bytes where the last one
  // stopped. An empty input runs none.
  for (int i = 0; i < 8 && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0:
        FuzzUtf8Decode(in);
        break;
      case 1:
        FuzzUtf8Encode(in);
        break;
      case 2:
        FuzzUtf16(in);
        break;
      case 3:
        FuzzSingleByte(in);
        break;
      default:
        FuzzUrl(in);
        break;
    }
  }
  return 0;
}
