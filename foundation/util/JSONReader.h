// The one way the JSON bridge reads JSON text: RapidJSON's reader over a string's UTF-16 units,
// straight into a handler (no document in between).
#pragma once

#include <rapidjson/reader.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ktfoundation {
namespace util {
namespace json {

// UTF-16 in and out, the units of foundation strings. An escaped surrogate that is half of no
// pair is kept as the unit it names: JSON's grammar allows it and a string can hold it.
struct Units : rapidjson::UTF16<uint16_t> {
  template <typename OutputStream>
  static void Encode(OutputStream& os, unsigned codepoint) {
    if (codepoint <= 0xFFFF) {
      os.Put(static_cast<Ch>(codepoint));
      return;
    }
    const unsigned offset = codepoint - 0x10000;
    os.Put(static_cast<Ch>(0xD800 | (offset >> 10)));
    os.Put(static_cast<Ch>(0xDC00 | (offset & 0x3FF)));
  }
};

// The nearest double to a number's text (ASCII, as the reader checked it), read by the C
// library, which rounds correctly, in the C locale whatever the process's; false when it lies
// beyond the largest double.
bool NearestDouble(const char* text, size_t length, double& value);

// A number's text as the reader checked it (JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?
// [0-9]+)?), in one reading: its significant digits as an integer (when they fit 64 bits) and the
// power of ten that scales them, and whether it is a whole number.
struct NumberText {
  bool minus = false;
  bool whole = true;       // digits only (and the sign)
  bool exact = true;       // magnitude holds all significant digits
  uint64_t magnitude = 0;  // the significant digits as an integer
  // Of ten: the fraction's digits and the exponent part. Wide enough for a text that is all
  // zeros after the point.
  int64_t exponent = 0;

  template <typename Ch>
  NumberText(const Ch* text, size_t length);
  // The value when it comes out exactly in one rounding: a magnitude up to 2^53 and a power of
  // ten up to 22 are both exact doubles, so one multiplication or division rounds the exact
  // value correctly.
  bool FastDouble(double& value) const;

 private:
  template <typename Ch>
  static bool IsDigit(Ch c) {
    return static_cast<unsigned>(c) - '0' <= 9;
  }
  // Digits and points from `i` on, for texts with more digits than 64 bits hold for certain.
  template <typename Ch>
  size_t ReadLongDigits(const Ch* text, size_t length, size_t i);
};

template <typename Ch>
NumberText::NumberText(const Ch* text, size_t length) {
  // Nineteen digits cannot overflow 64 bits, and nearly every number has fewer: those are read
  // a part at a time in loops that do nothing but accumulate. Read into locals, which stay in
  // registers, and stored once at the end.
  size_t i = 0;
  const bool negative = length > 0 && text[0] == '-';
  if (negative) i = 1;
  const size_t first = i;
  uint64_t digits = 0;
  for (; i < length && IsDigit(text[i]); ++i) digits = digits * 10 + (text[i] - '0');
  size_t count = i - first;
  int64_t power = 0;
  bool integer = true;
  if (i < length && text[i] == '.') {
    integer = false;
    const size_t fraction = ++i;
    for (; i < length && IsDigit(text[i]); ++i) digits = digits * 10 + (text[i] - '0');
    count += i - fraction;
    power = -static_cast<int64_t>(i - fraction);
  }
  minus = negative;
  if (count > 19) {
    i = ReadLongDigits(text, length, first);
    power = exponent;
    digits = magnitude;
  }
  if (i < length) {  // the exponent part, 'e' or 'E'
    integer = false;
    ++i;
    const bool below = i < length && text[i] == '-';
    if (i < length && (text[i] == '-' || text[i] == '+')) ++i;
    int written = 0;
    for (; i < length; ++i) {
      if (written < 100000) written = written * 10 + static_cast<int>(text[i] - '0');
    }
    power += below ? -written : written;
  }
  whole = integer;
  magnitude = digits;
  exponent = power;
}

template <typename Ch>
size_t NumberText::ReadLongDigits(const Ch* text, size_t length, size_t i) {
  // UINT64_MAX is 10 * kTenth + 5.
  constexpr uint64_t kTenth = UINT64_MAX / 10;
  uint64_t digits = 0;
  int64_t power = 0;
  bool fits = true;
  bool fraction = false;
  for (; i < length; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i]) - '0';
    if (digit > 9) {
      if (text[i] != '.') break;
      fraction = true;
      continue;
    }
    if (digits == 0 && digit == 0) {  // leading zeros of the fraction are no digits
      power -= fraction;
      continue;
    }
    if (fits && (digits < kTenth || (digits == kTenth && digit <= UINT64_MAX % 10))) {
      digits = digits * 10 + digit;
      power -= fraction;
    } else {
      fits = false;  // too many digits for 64 bits: only the C library reads it right
    }
  }
  exact = fits;
  magnitude = digits;
  exponent = power;
  return i;
}

// Hands the reader's events to the handler and fails the read when arrays and objects nest
// deeper than allowed. Numbers come as their text, checked by the reader but converted here:
// RapidJSON's own exact conversion reads outside its table of powers for some texts (a long
// significand with a large negative exponent) and ends the process.
template <typename Handler>
class DepthBound {
 public:
  typedef uint16_t Ch;

  DepthBound(Handler& handler, int32_t maxDepth) : handler_(handler), left_(maxDepth) {}

  // As the reader hands numbers over itself: whole numbers that fit 32 or 64 bits as such,
  // everything else as the nearest double.
  bool Number(const Ch* units, size_t length) {
    const NumberText number(units, length);
    if (number.whole && number.exact) {
      const uint64_t magnitude = number.magnitude;
      if (!number.minus) {
        return magnitude <= UINT32_MAX ? handler_.Uint(static_cast<unsigned>(magnitude))
                                       : handler_.Uint64(magnitude);
      }
      if (magnitude <= (uint64_t{1} << 31)) {
        return handler_.Int(static_cast<int>(0 - static_cast<int64_t>(magnitude)));
      }
      if (magnitude <= (uint64_t{1} << 63)) {
        return handler_.Int64(static_cast<int64_t>(0 - magnitude));
      }
    }
    double value;
    if (number.FastDouble(value)) return handler_.Double(value);
    const std::string text(units, units + length);
    return NearestDouble(text.data(), length, value) && handler_.Double(value);
  }

  bool Null() { return handler_.Null(); }
  bool Bool(bool b) { return handler_.Bool(b); }
  bool Int(int i) { return handler_.Int(i); }
  bool Uint(unsigned u) { return handler_.Uint(u); }
  bool Int64(int64_t i) { return handler_.Int64(i); }
  bool Uint64(uint64_t u) { return handler_.Uint64(u); }
  bool Double(double d) { return handler_.Double(d); }
  bool RawNumber(const Ch* units, rapidjson::SizeType length, bool) {
    return Number(units, length);
  }
  bool String(const Ch* text, rapidjson::SizeType length, bool) {
    return handler_.String(text, length);
  }
  bool Key(const Ch* text, rapidjson::SizeType length, bool) { return handler_.Key(text, length); }
  bool StartObject() { return --left_ >= 0 && handler_.StartObject(); }
  bool EndObject(rapidjson::SizeType) {
    ++left_;
    return handler_.EndObject();
  }
  bool StartArray() { return --left_ >= 0 && handler_.StartArray(); }
  bool EndArray(rapidjson::SizeType) {
    ++left_;
    return handler_.EndArray();
  }

 private:
  Handler& handler_;
  int32_t left_;
};

// Standard JSON, as the default flags have it; read without recursion, so that no text can exhaust
// the stack, and with exact numbers (DepthBound::Number), so that every number reads as the
// double nearest to its text and what the writer wrote reads back the same.
constexpr unsigned kReadFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag |
                                rapidjson::kParseNumbersAsStringsFlag;

// The units with each escape of a high surrogate that no escaped low surrogate follows replaced
// by the unit itself, inside strings (escapes stand nowhere else); everything else as it is.
std::vector<uint16_t> UnescapeLoneSurrogates(const uint16_t* units, size_t length);

// Reads in place in a copy of the text, which lets the reader hand over strings and numbers
// where they stand (its own copies of numbers are wrong for UTF-16); the copy ends with a NUL
// unit, where the reader stops, so a NUL unit inside the text shows as an early end.
template <typename Handler>
bool ReadOnce(const uint16_t* units, size_t length, int32_t maxDepth, Handler& handler,
              rapidjson::ParseErrorCode& error) {
  std::vector<uint16_t> text;
  text.reserve(length + 1);
  text.assign(units, units + length);
  text.push_back(0);
  rapidjson::GenericInsituStringStream<Units> input(text.data());
  DepthBound<Handler> bound(handler, maxDepth);
  rapidjson::GenericReader<Units, Units> reader;
  const rapidjson::ParseResult result =
      reader.Parse<kReadFlags | rapidjson::kParseInsituFlag>(input, bound);
  error = result.Code();
  return !result.IsError() && input.Tell() == length;
}

// Reads exactly one JSON value, with nothing but JSON white space around it, from the units into
// the handler: arrays and objects nested at most `maxDepth` deep, NUL units taken as text (so
// they fail). Answers whether it worked. The handler has the reader's events, each answering
// whether to go on, with the texts as (units, length), and Restart(), after which it has
// received nothing (the read may start over once).
template <typename Handler>
bool ReadJSON(const uint16_t* units, size_t length, int32_t maxDepth, Handler& handler) {
  rapidjson::ParseErrorCode error;
  if (ReadOnce(units, length, maxDepth, handler, error)) return true;
  // The reader refuses an escaped high surrogate without its low half.
  if (error != rapidjson::kParseErrorStringUnicodeSurrogateInvalid) return false;
  const std::vector<uint16_t> plain = UnescapeLoneSurrogates(units, length);
  handler.Restart();
  return ReadOnce(plain.data(), plain.size(), maxDepth, handler, error);
}

}  // namespace json
}  // namespace util
}  // namespace ktfoundation
