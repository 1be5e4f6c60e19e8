#include "foundation/util/KTURLEncoder.h"

#include <cstring>
#include <string>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF16Builder.h"

namespace ktfoundation {
namespace util {

namespace {
bool IsUnreserved(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}
}  // namespace

data::IKTString* KTURLEncoder::Encode(const char* text, bool spaceAsPlus) {
  base::KTAssert::CheckNotNull(text);
  static const char kDigits[] = "0123456789abcdef";
  const size_t length = strlen(text);
  impl::UTF16Builder out(length < INT32_MAX / 3 ? static_cast<int32_t>(3 * length) : INT32_MAX);
  for (size_t i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (IsUnreserved(byte)) {
      out.AppendChar(byte);
    } else if (byte == ' ' && spaceAsPlus) {
      out.AppendChar('+');
    } else {
      const uint16_t escape[3] = {'%', static_cast<uint16_t>(kDigits[byte >> 4]),
                                  static_cast<uint16_t>(kDigits[byte & 0xF])};
      out.Append(escape, 3);
    }
  }
  return out.ToString(out.Length());
}

data::IKTString* KTURLEncoder::Decode(const char* text) {
  base::KTAssert::CheckNotNull(text);
  std::string bytes;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '+') {
      bytes.push_back(' ');
    } else if (*p == '%' && p[1] != '\0' && p[2] != '\0' && HexValue(p[1]) >= 0 &&
               HexValue(p[2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2])));
      p += 2;
    } else {
      // Also an escape that is not two hexadecimal digits: it stays as written.
      bytes.push_back(*p);
    }
  }
  // Counted, so that an encoded NUL stays in the text instead of ending it.
  return data::IKTString::UTF8String(bytes.data(), bytes.size());
}

}  // namespace util
}  // namespace ktfoundation
