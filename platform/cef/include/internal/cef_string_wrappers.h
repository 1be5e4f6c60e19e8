// CefStringBase: the API's string class over UTF-16 code units.
#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_

#include <cstring>
#include <ostream>
#include <string>

#include "include/base/cef_basictypes.h"

// Conversions between the encodings the string class meets. Ill-formed input (a bad UTF-8
// sequence, a lone surrogate, a code point beyond U+10FFFF) becomes U+FFFD; nothing is dropped
// silently and nothing fails.
namespace cef_string_internal {
std::u16string Utf8ToUtf16(const char* src, size_t length);
std::string Utf16ToUtf8(const char16* src, size_t length);
std::u16string WideToUtf16(const wchar_t* src, size_t length);
std::wstring Utf16ToWide(const char16* src, size_t length);
}  // namespace cef_string_internal

struct CefStringTraitsUTF16 {
  typedef char16 char_type;
  typedef std::u16string string_type;

  static string_type FromUtf8(const char* s, size_t n) {
    return cef_string_internal::Utf8ToUtf16(s, n);
  }
  static std::string ToUtf8(const char_type* s, size_t n) {
    return cef_string_internal::Utf16ToUtf8(s, n);
  }
  static string_type FromWide(const wchar_t* s, size_t n) {
    return cef_string_internal::WideToUtf16(s, n);
  }
  static std::wstring ToWide(const char_type* s, size_t n) {
    return cef_string_internal::Utf16ToWide(s, n);
  }
};

template <class traits>
class CefStringBase {
 public:
  typedef typename traits::char_type char_type;
  typedef typename traits::string_type string_type;

  CefStringBase() = default;
  CefStringBase(const CefStringBase& str) = default;
  CefStringBase(CefStringBase&& str) noexcept = default;
  CefStringBase(const std::string& src) : str_(traits::FromUtf8(src.data(), src.size())) {}
  CefStringBase(const char* src) {
    if (src) str_ = traits::FromUtf8(src, std::strlen(src));
  }
  CefStringBase(const std::wstring& src) : str_(traits::FromWide(src.data(), src.size())) {}
  CefStringBase(const wchar_t* src) {
    if (src) str_ = traits::FromWide(src, std::wcslen(src));
  }
  CefStringBase(const string_type& src) : str_(src) {}
  CefStringBase(const char_type* src) {
    if (src) str_ = string_type(src);
  }
  CefStringBase(const char_type* src, size_t length) {
    if (src) str_.assign(src, length);
  }

  CefStringBase& operator=(const CefStringBase& str) = default;
  CefStringBase& operator=(CefStringBase&& str) noexcept = default;

  const char_type* c_str() const { return str_.c_str(); }
  size_t length() const { return str_.size(); }
  size_t size() const { return str_.size(); }
  bool empty() const { return str_.empty(); }
  void clear() { str_.clear(); }
  int compare(const CefStringBase& str) const { return str_.compare(str.str_); }

  // The UTF-8 form.
  std::string ToString() const { return traits::ToUtf8(str_.data(), str_.size()); }
  std::wstring ToWString() const { return traits::ToWide(str_.data(), str_.size()); }
  string_type ToString16() const { return str_; }

  bool FromString(const std::string& str) {
    str_ = traits::FromUtf8(str.data(), str.size());
    return true;
  }
  bool FromString(const char* str, size_t length) {
    str_ = traits::FromUtf8(str, length);
    return true;
  }
  bool FromWString(const std::wstring& str) {
    str_ = traits::FromWide(str.data(), str.size());
    return true;
  }
  bool FromString16(const string_type& str) {
    str_ = str;
    return true;
  }
  // ASCII only; any other byte becomes U+FFFD.
  bool FromASCII(const char* str) {
    str_.clear();
    bool ascii = true;
    for (; str && *str; ++str) {
      const unsigned char c = static_cast<unsigned char>(*str);
      ascii = ascii && c < 0x80;
      str_.push_back(c < 0x80 ? static_cast<char_type>(c) : static_cast<char_type>(0xFFFD));
    }
    return ascii;
  }

  operator std::string() const { return ToString(); }
  operator std::wstring() const { return ToWString(); }
  operator string_type() const { return str_; }

  friend bool operator==(const CefStringBase& a, const CefStringBase& b) {
    return a.str_ == b.str_;
  }
  friend bool operator!=(const CefStringBase& a, const CefStringBase& b) {
    return a.str_ != b.str_;
  }
  friend bool operator<(const CefStringBase& a, const CefStringBase& b) { return a.str_ < b.str_; }
  friend bool operator<=(const CefStringBase& a, const CefStringBase& b) {
    return a.str_ <= b.str_;
  }
  friend bool operator>(const CefStringBase& a, const CefStringBase& b) { return a.str_ > b.str_; }
  friend bool operator>=(const CefStringBase& a, const CefStringBase& b) {
    return a.str_ >= b.str_;
  }
  friend std::ostream& operator<<(std::ostream& out, const CefStringBase& str) {
    return out << str.ToString();
  }

 private:
  string_type str_;
};

typedef CefStringBase<CefStringTraitsUTF16> CefStringUTF16;

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
