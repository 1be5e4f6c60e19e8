#include "foundation/util/JSONReader.h"

#include <locale.h>
#include <stdlib.h>
// Darwin declares the calls that take a locale (strtod_l) here; glibc in the usual headers.
#if __has_include(<xlocale.h>)
#include <xlocale.h>
#endif

#include <cmath>
#include <string>

namespace ktfoundation {
namespace util {
namespace json {

namespace {

// The value of the four hexadecimal digits at `units`, or -1.
int32_t Hex4(const uint16_t* units, size_t left) {
  if (left < 4) return -1;
  int32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    const uint16_t c = units[i];
    int32_t digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

// The code of the \u escape at `units`, or -1.
int32_t EscapedUnit(const uint16_t* units, size_t left) {
  if (left < 6 || units[0] != '\\' || units[1] != 'u') return -1;
  return Hex4(units + 2, left - 2);
}

}  // namespace

bool NumberText::FastDouble(double& value) const {
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!exact || magnitude > (uint64_t{1} << 53) || exponent < -22 || exponent > 22) return false;
  const double exact = static_cast<double>(magnitude);
  value = exponent >= 0 ? exact * kPowers[exponent] : exact / kPowers[-exponent];
  if (minus) value = -value;
  return true;
}

bool NearestDouble(const char* text, size_t length, double& value) {
  static const locale_t kC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string copy(text, length);
  value = strtod_l(copy.c_str(), nullptr, kC);
  return std::isfinite(value);
}

std::vector<uint16_t> UnescapeLoneSurrogates(const uint16_t* units, size_t length) {
  std::vector<uint16_t> out;
  out.reserve(length);
  bool inString = false;
  for (size_t i = 0; i < length;) {
    const uint16_t c = units[i];
    if (c == '"') inString = !inString;
    if (!inString || c != '\\' || i + 1 >= length) {
      out.push_back(c);
      ++i;
      continue;
    }
    const int32_t code = EscapedUnit(units + i, length - i);
    size_t escape = code >= 0 ? 6 : 2;  // a malformed \u escape is left for the reader to refuse
    if (code >= 0xD800 && code <= 0xDBFF) {
      const int32_t next = EscapedUnit(units + i + 6, length - i - 6);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        escape = 12;
      } else {
        out.push_back(static_cast<uint16_t>(code));
        i += 6;
        continue;
      }
    }
    out.insert(out.end(), units + i, units + i + escape);
    i += escape;
  }
  return out;
}

}  // namespace json
}  // namespace util
}  // namespace ktfoundation
