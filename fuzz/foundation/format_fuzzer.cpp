// The format language against the C library: random conversions (flags, widths, precisions,
// length modifiers and conversion characters, also ones that are no conversion at all) with
// random values, each written by AppendFormat into a UTF-8 builder and compared byte for byte
// with what snprintf makes of the same conversion, or with the format error it must raise. Texts
// for "%s" and "%S" are random bytes and units, counted and cut by characters.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF8Builder.h"

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::base::KTIllegalArgument;
using ktfoundation::data::IKTString;

constexpr int kMaxSpec = 14;  // characters of a conversion, the '%' included
constexpr size_t kSystemRoom = 255;

// The text with every byte that is not printable ASCII as \xHH.
std::string Shown(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    char hex[8];
    snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F && c != '\\' ? "%c" : "\\x%02X", c);
    shown += hex;
  }
  return shown;
}

[[noreturn]] void Fail(const std::string& what, const std::string& format, const std::string& got,
                       const std::string& expected) {
  fprintf(stderr, "format_fuzzer: %s\n  format:   \"%s\"\n  got:      \"%s\"\n  expected: \"%s\"\n",
          what.c_str(), Shown(format).c_str(), Shown(got).c_str(), Shown(expected).c_str());
  abort();
}

// The UTF-8 form of one UTF-16 unit or surrogate pair's code point.
void AppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The characters of UTF-8 text as they show: each well-formed sequence is one character, every
// other byte one of its own. Answers the byte length of each character in order.
std::vector<size_t> Utf8Characters(const std::string& text) {
  std::vector<size_t> characters;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    size_t length = 1;
    const unsigned char lead = b[i];
    size_t trailing = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trailing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trailing = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trailing = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (trailing > 0 && i + trailing < n) {
      bool valid = true;
      for (size_t k = 1; k <= trailing && valid; ++k) {
        const unsigned char c = b[i + k];
        valid = c >= (k == 1 ? low : 0x80) && c <= (k == 1 ? high : 0xBF);
      }
      if (valid) length = trailing + 1;
    }
    characters.push_back(length);
    i += length;
  }
  return characters;
}

// Blanks to the width around a text of `characters` characters.
std::string Padded(const std::string& text, size_t characters, int width, bool left) {
  const std::string blanks(width > 0 && static_cast<size_t>(width) > characters
                               ? static_cast<size_t>(width) - characters
                               : 0,
                           ' ');
  return left ? text + blanks : blanks + text;
}

// One conversion as the fuzzer builds it.
struct Conversion {
  std::string spec;  // from the '%' to the conversion character
  std::string flags;
  bool hasWidth = false;
  long long width = 0;
  bool hasPrecision = false;
  long long precision = 0;
  std::string modifiers;
  char conversion = 'd';
};

// Digits of a width or precision: small ones, and for numbers also ones beyond what an int holds
// (the C library refuses those).
std::string Digits(FuzzedDataProvider& in, bool number, long long& value) {
  std::string digits;
  switch (in.ConsumeIntegralInRange(0, number ? 3 : 2)) {
    case 0:
      digits = std::to_string(in.ConsumeIntegralInRange(0, 9));
      break;
    case 1:
      digits = std::to_string(in.ConsumeIntegralInRange(0, 300));
      break;
    case 2:
      digits = "0" + std::to_string(in.ConsumeIntegralInRange(0, 40));
      break;
    default:
      digits = in.ConsumeBool() ? "2147483648" : "99999999999";
      break;
  }
  value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), 0x7FFFFFFFLL);
  return digits;
}

Conversion MakeConversion(FuzzedDataProvider& in) {
  static const char kConversions[] = "diouxXeEfgGpcCsS@&diouxXfgs";
  Conversion c;
  c.conversion = in.ConsumeIntegralInRange(0, 7) == 0
                     ? static_cast<char>(in.ConsumeIntegralInRange(0x21, 0x7E))
                     : kConversions[in.ConsumeIntegralInRange<size_t>(0, sizeof kConversions - 2)];
  // A '%' right after the first is the escape "%%", no conversion at all.
  if (c.conversion == '%') c.conversion = 'q';
  const bool number = strchr("diouxXeEfgGp", c.conversion) != nullptr;
  c.spec = "%";
  const int flags = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < flags; ++i) c.flags += "-+ #"[in.ConsumeIntegralInRange(0, 3)];
  c.spec += c.flags;
  if (in.ConsumeIntegralInRange(0, 15) == 0) {
    c.spec += '*';
  } else if (in.ConsumeBool()) {
    c.hasWidth = true;
    c.spec += Digits(in, number, c.width);
  }
  if (in.ConsumeBool()) {
    c.hasPrecision = true;
    c.spec += '.';
    if (in.ConsumeIntegralInRange(0, 15) == 0) {
      c.spec += '*';
    } else if (in.ConsumeIntegralInRange(0, 5) != 0) {
      c.spec += Digits(in, number, c.precision);
    }
  }
  static const char* const kModifiers[] = {"", "", "", "h", "hh", "l", "ll", "lh", "lll"};
  c.modifiers = kModifiers[in.ConsumeIntegralInRange(0, 8)];
  c.spec += c.modifiers;
  c.spec += c.conversion;
  return c;
}

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Known(char conversion) {
  return conversion != '\0' && strchr("diouxXeEfgGpcCsS@&", conversion) != nullptr;
}

// The format error a conversion raises, from its '%' on through the rest of the format, or the
// empty text for none: the conversion is taken character by character, and a conversion
// character that is no conversion (or the end of the format) is an error, as is a conversion
// longer than kMaxSpec characters.
std::string ParseError(const std::string& text) {
  const std::string invalid = "Invalid format spec";
  int length = 1;
  size_t i = 1;
  auto at = [&text](size_t k) { return k < text.size() ? text[k] : '\0'; };
  auto take = [&length]() { return length++ <= kMaxSpec; };
  while (IsFlag(at(i))) {
    if (!take()) return invalid;
    ++i;
  }
  if (at(i) == '*') return "'*' not supported as field width";
  while (IsDigit(at(i))) {
    if (!take()) return invalid;
    ++i;
  }
  if (at(i) == '.') {
    if (!take()) return invalid;
    ++i;
    if (at(i) == '*') return "'*' not supported as field precision";
    while (IsDigit(at(i))) {
      if (!take()) return invalid;
      ++i;
    }
  }
  while (at(i) == 'h' || at(i) == 'l') {
    if (!take()) return invalid;
    ++i;
  }
  if (!Known(at(i)) || !take() || length > kMaxSpec) return invalid;
  return "";
}

// The conversion as the C library gets it: flags, width, precision, then "ll" for an integer
// with an 'l' among its modifiers, its 'h's otherwise; no modifiers for the other conversions.
std::string SystemSpec(const Conversion& c, bool integer) {
  std::string spec = "%" + c.flags;
  const size_t start = 1 + c.flags.size();
  const size_t end = c.spec.size() - 1 - c.modifiers.size();
  spec += c.spec.substr(start, end - start);
  if (integer) {
    if (c.modifiers.find('l') != std::string::npos) {
      spec += "ll";
    } else {
      spec += c.modifiers;
    }
  }
  return spec + c.conversion;
}

template <typename Value>
bool SystemText(const std::string& spec, Value value, std::string& text) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
  char buffer[kSystemRoom + 1];
  const int produced = snprintf(buffer, sizeof buffer, spec.c_str(), value);
#pragma clang diagnostic pop
  if (produced < 0) return false;
  text.assign(buffer, std::min(static_cast<size_t>(produced), kSystemRoom));
  return true;
}

// Runs the format with one argument into a UTF-8 builder; answers the bytes, or the message of
// the format error it raised in `error` (the bytes then being what came before the error).
template <typename Value>
std::string Run(const std::string& format, Value value, std::string& error) {
  ktfoundation::impl::UTF8BuilderT<1023> out;
  error.clear();
  try {
    out.AppendFormat(format.c_str(), value);
  } catch (const KTIllegalArgument& e) {
    error = e.What()->UTF8String();
  }
  return std::string(out.Bytes(), static_cast<size_t>(out.Length()));
}

std::string RandomText(FuzzedDataProvider& in) {
  std::string text = in.ConsumeRandomLengthString(40);
  // A NUL ends the text, as it ends a C string.
  return text.substr(0, text.find('\0'));
}

std::u16string RandomUnits(FuzzedDataProvider& in) {
  std::u16string units;
  const size_t count = in.ConsumeIntegralInRange<size_t>(0, 24);
  for (size_t i = 0; i < count; ++i) {
    char16_t unit;
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:
        unit = static_cast<char16_t>(in.ConsumeIntegralInRange(0x20, 0x7E));
        break;
      case 1:
        unit = static_cast<char16_t>(in.ConsumeIntegralInRange(0xD800, 0xDFFF));
        break;
      default:
        unit = static_cast<char16_t>(in.ConsumeIntegralInRange(1, 0xFFFF));
        break;
    }
    units += unit;
  }
  return units;
}

// The characters of UTF-16 units: a surrogate pair is one, every other unit one of its own.
// Answers the number of units of each.
std::vector<size_t> UnitCharacters(const std::u16string& units) {
  std::vector<size_t> characters;
  for (size_t i = 0; i < units.size();) {
    const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                      units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    characters.push_back(pair ? 2 : 1);
    i += pair ? 2 : 1;
  }
  return characters;
}

std::string Utf8Of(const std::u16string& units) {
  std::string out;
  for (size_t i = 0; i < units.size();) {
    const uint32_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      i += 2;
    } else {
      AppendUtf8(out, unit);
      ++i;
    }
  }
  return out;
}

void Check(FuzzedDataProvider& in) {
  // The text around the conversion: literal runs, "%%" and the rest of the scan.
  std::string prefix = in.ConsumeBool() ? "x" : "";
  if (in.ConsumeBool()) prefix += "%%";
  const std::string suffix = in.ConsumeBool() ? " tail%%" : "";
  const std::string expectedSuffix = suffix.empty() ? "" : " tail%";
  const std::string expectedPrefix = prefix == "x%%" ? "x%" : prefix == "%%" ? "%" : prefix;

  const Conversion c = MakeConversion(in);
  const std::string format = prefix + c.spec + suffix;
  std::string error;
  std::string got;
  std::string expected;

  const std::string expectedError = ParseError(c.spec + suffix);
  const bool integer = strchr("diouxX", c.conversion) != nullptr;
  const bool longInteger = c.modifiers.find('l') != std::string::npos;
  const bool left = c.flags.find('-') != std::string::npos;
  const int width = c.hasWidth ? static_cast<int>(c.width) : -1;
  const long long precision = c.hasPrecision ? c.precision : -1;

  if (!expectedError.empty()) {
    got = Run(format, 0LL, error);
    if (error != expectedError) Fail("wrong or missing format error", format, error, expectedError);
    if (got != expectedPrefix) Fail("text before a bad conversion", format, got, expectedPrefix);
    return;
  }

  switch (c.conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X': {
      const long long value = in.ConsumeIntegral<long long>();
      const std::string spec = SystemSpec(c, integer);
      bool ok;
      if (longInteger) {
        ok = SystemText(spec, value, expected);
        got = Run(format, value, error);
      } else {
        ok = SystemText(spec, static_cast<int>(value), expected);
        got = Run(format, static_cast<int>(value), error);
      }
      if (!ok) {
        if (error != "Invalid format spec")
          Fail("a conversion the C library refused", format, error, "Invalid format spec");
        return;
      }
      break;
    }
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': {
      double value = in.ConsumeFloatingPoint<double>();
      if (in.ConsumeIntegralInRange(0, 7) == 0) value = in.ConsumeBool() ? NAN : -INFINITY;
      const double shown = std::isnan(value) ? std::fabs(value) : value;
      if (!SystemText(SystemSpec(c, false), shown, expected)) {
        got = Run(format, value, error);
        if (error != "Invalid format spec")
          Fail("a conversion the C library refused", format, error, "Invalid format spec");
        return;
      }
      got = Run(format, value, error);
      break;
    }
    case 'p': {
      void* value =
          in.ConsumeBool() ? nullptr : reinterpret_cast<void*>(in.ConsumeIntegral<uintptr_t>());
      if (value == nullptr) {
        expected = "(null)";
      } else if (!SystemText(SystemSpec(c, false), value, expected)) {
        got = Run(format, value, error);
        if (error != "Invalid format spec")
          Fail("a conversion the C library refused", format, error, "Invalid format spec");
        return;
      }
      got = Run(format, value, error);
      break;
    }
    case 'c':
    case 'C': {
      const int value = in.ConsumeIntegral<int>();
      const uint32_t unit = c.conversion == 'c' ? (value & 0xFF) : (value & 0xFFFF);
      AppendUtf8(expected, unit);
      got = Run(format, value, error);
      break;
    }
    case 's': {
      if (in.ConsumeIntegralInRange(0, 9) == 0) {
        expected = "(null)";
        got = Run(format, static_cast<const char*>(nullptr), error);
        break;
      }
      const std::string text = RandomText(in);
      const std::vector<size_t> characters = Utf8Characters(text);
      size_t shown = characters.size();
      if (precision >= 0 && static_cast<size_t>(precision) < shown)
        shown = static_cast<size_t>(precision);
      size_t bytes = 0;
      for (size_t i = 0; i < shown; ++i) bytes += characters[i];
      expected = Padded(text.substr(0, bytes), shown, width, left);
      got = Run(format, text.c_str(), error);
      break;
    }
    case 'S': {
      if (in.ConsumeIntegralInRange(0, 9) == 0) {
        expected = "(null)";
        got = Run(format, static_cast<const uint16_t*>(nullptr), error);
        break;
      }
      std::u16string units = RandomUnits(in);
      const std::vector<size_t> characters = UnitCharacters(units);
      size_t shown = characters.size();
      if (precision >= 0 && static_cast<size_t>(precision) < shown)
        shown = static_cast<size_t>(precision);
      size_t count = 0;
      for (size_t i = 0; i < shown; ++i) count += characters[i];
      expected = Padded(Utf8Of(units.substr(0, count)), shown, width, left);
      got = Run(format, reinterpret_cast<const uint16_t*>(units.c_str()), error);
      break;
    }
    case '@': {
      const std::string text = RandomText(in);
      IKTString* value = nullptr;
      if (!in.ConsumeBool()) {
        // Text the strings do not take as UTF-8 is refused on the way in.
        try {
          value = IKTString::UTF8String(text.c_str());
        } catch (const KTIllegalArgument&) {
          value = IKTString::UTF8String("not UTF-8");
        }
      }
      // The text is what the string holds.
      expected = value == nullptr ? "(null)" : value->UTF8String();
      got = Run(format, value, error);
      break;
    }
    default: {  // '&'
      IKTString* value = in.ConsumeBool() ? nullptr : IKTString::UTF8String("a");
      expected = value == nullptr ? "(null)" : value->ClassName()->UTF8String();
      got = Run(format, value, error);
      break;
    }
  }
  if (!error.empty()) Fail("raised for a good conversion: " + error, format, got, expected);
  expected = expectedPrefix + expected + expectedSuffix;
  if (got != expected) Fail("differs", format, got, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IKTAutoReleasePool::Scope pool;
  FuzzedDataProvider in(data, size);
  for (int i = 0; i < 16 && in.remaining_bytes() > 0; ++i) {
    try {
      Check(in);
    } catch (const ktfoundation::base::KTException& e) {
      // Only the format error is expected, and Check catches it.
      fprintf(stderr, "format_fuzzer: unexpected %s: %s\n", e.ClassName()->UTF8String(),
              e.What()->UTF8String());
      abort();
    }
  }
  return 0;
}
