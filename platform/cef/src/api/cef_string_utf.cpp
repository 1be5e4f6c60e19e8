// UTF-8, UTF-16 and UTF-32 (wchar_t) conversions of CefString. Ill-formed input becomes U+FFFD,
// one for each maximal ill-formed subsequence, as Unicode recommends and browsers do.
#include "include/internal/cef_string_wrappers.h"

namespace cef_string_internal {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16>(0xDC00 + (c & 0x3FF)));
  }
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one code point starting at src[i] and advances i past what it used. An ill-formed
// sequence yields U+FFFD and consumes its longest valid prefix (at least one byte).
char32_t DecodeUtf8(const unsigned char* src, size_t length, size_t& i) {
  const unsigned char lead = src[i++];
  if (lead < 0x80) return lead;
  size_t trail = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the first trailing byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return kReplacement;
  }
  for (size_t k = 0; k < trail; ++k) {
    if (i >= length) return kReplacement;
    const unsigned char b = src[i];
    const unsigned char lo = k == 0 ? low : 0x80;
    const unsigned char hi = k == 0 ? high : 0xBF;
    if (b < lo || b > hi) return kReplacement;
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  return c;
}

// Decodes one code point of UTF-16; a lone surrogate yields U+FFFD.
char32_t DecodeUtf16(const char16* src, size_t length, size_t& i) {
  const char32_t unit = src[i++];
  if (unit >= 0xD800 && unit <= 0xDBFF && i < length && src[i] >= 0xDC00 && src[i] <= 0xDFFF) {
    return 0x10000 + ((unit - 0xD800) << 10) + (src[i++] - 0xDC00);
  }
  return IsSurrogate(unit) ? kReplacement : unit;
}

}  // namespace

// Both take room for the longest result at once (UTF-8 gives at most one unit a byte; a unit
// gives at most three bytes) and write into it, ASCII straight through.
std::u16string Utf8ToUtf16(const char* src, size_t length) {
  std::u16string out(length, u'\0');
  char16* at = &out[0];
  const auto* bytes = reinterpret_cast<const unsigned char*>(src);
  for (size_t i = 0; i < length;) {
    if (bytes[i] < 0x80) {
      *at++ = bytes[i++];
      continue;
    }
    const char32_t c = DecodeUtf8(bytes, length, i);
    if (c < 0x10000) {
      *at++ = static_cast<char16>(c);
    } else {
      *at++ = static_cast<char16>(0xD800 + ((c - 0x10000) >> 10));
      *at++ = static_cast<char16>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

std::string Utf16ToUtf8(const char16* src, size_t length) {
  size_t ascii = 0;
  while (ascii < length && src[ascii] < 0x80) ++ascii;
  if (ascii == length) return std::string(src, src + length);
  std::string out(3 * length, '\0');
  char* at = &out[0];
  for (size_t i = 0; i < length;) {
    if (src[i] < 0x80) {
      *at++ = static_cast<char>(src[i++]);
      continue;
    }
    const char32_t c = DecodeUtf16(src, length, i);
    if (c < 0x800) {
      *at++ = static_cast<char>(0xC0 | (c >> 6));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *at++ = static_cast<char>(0xE0 | (c >> 12));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | (c >> 18));
      *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

std::u16string WideToUtf16(const wchar_t* src, size_t length) {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const char32_t c = static_cast<char32_t>(src[i]);
    AppendUtf16(IsSurrogate(c) || c > 0x10FFFF ? kReplacement : c, out);
  }
  return out;
}

std::wstring Utf16ToWide(const char16* src, size_t length) {
  std::wstring out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    out.push_back(static_cast<wchar_t>(DecodeUtf16(src, length, i)));
  }
  return out;
}

}  // namespace cef_string_internal
