// CefStringBase: the API's string class over UTF-16 code units.
#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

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

// Owns its units, or, made from an array with |copy| false, refers to units that the caller keeps
// alive for as long as the string lives, as CEF's does. Every copy owns its units.
template <class traits>
class CefStringBase {
 public:
  typedef typename traits::char_type char_type;
  typedef typename traits::string_type string_type;

  CefStringBase() = default;
  CefStringBase(const CefStringBase& str) : str_(str.data(), str.length()) {}
  CefStringBase(CefStringBase&& str) noexcept
      : str_(std::move(str.str_)), ref_(str.ref_), ref_length_(str.ref_length_) {
    str.ref_ = nullptr;
  }
  CefStringBase(const std::string& src) : str_(traits::FromUtf8(src.data(), src.size())) {}
  CefStringBase(const char* src) {
    if (src) str_ = traits::FromUtf8(src, std::strlen(src));
  }
  CefStringBase(const std::wstring& src) : str_(traits::FromWide(src.data(), src.size())) {}
  CefStringBase(const wchar_t* src) {
    if (src) str_ = traits::FromWide(src, std::wcslen(src));
  }
  CefStringBase(const string_type& src) : str_(src) {}
  // Takes the units over: no copy of what the caller has just made.
  CefStringBase(string_type&& src) noexcept : str_(std::move(src)) {}
  CefStringBase(const char_type* src) {
    if (src) str_ = string_type(src);
  }
  CefStringBase(const char_type* src, size_t length, bool copy) {
    if (!src || length == 0) return;
    if (copy) {
      str_.assign(src, length);
    } else {
      ref_ = src;
      ref_length_ = length;
    }
  }

  CefStringBase& operator=(const CefStringBase& str) {
    if (this != &str) Own(string_type(str.data(), str.length()));
    return *this;
  }
  CefStringBase& operator=(CefStringBase&& str) noexcept {
    str_ = std::move(str.str_);
    ref_ = str.ref_;
    ref_length_ = str.ref_length_;
    str.ref_ = nullptr;
    return *this;
  }

  // A referred array need not end in U+0000, as with CEF.
  const char_type* c_str() const { return ref_ ? ref_ : str_.c_str(); }
  size_t length() const { return ref_ ? ref_length_ : str_.size(); }
  size_t size() const { return length(); }
  bool empty() const { return length() == 0; }
  void clear() { Own(string_type()); }
  int compare(const CefStringBase& str) const { return View().compare(str.View()); }

  // The UTF-8 form.
  std::string ToString() const { return traits::ToUtf8(data(), length()); }
  std::wstring ToWString() const { return traits::ToWide(data(), length()); }
  string_type ToString16() const { return string_type(data(), length()); }

  bool FromString(const std::string& str) {
    Own(traits::FromUtf8(str.data(), str.size()));
    return true;
  }
  bool FromString(const char* str, size_t length) {
    Own(traits::FromUtf8(str, length));
    return true;
  }
  bool FromWString(const std::wstring& str) {
    Own(traits::FromWide(str.data(), str.size()));
    return true;
  }
  bool FromString16(const string_type& str) {
    Own(string_type(str));
    return true;
  }
  // ASCII only; any other byte becomes U+FFFD.
  bool FromASCII(const char* str) {
    string_type units;
    bool ascii = true;
    for (; str && *str; ++str) {
      const unsigned char c = static_cast<unsigned char>(*str);
      ascii = ascii && c < 0x80;
      units.push_back(c < 0x80 ? static_cast<char_type>(c) : static_cast<char_type>(0xFFFD));
    }
    Own(std::move(units));
    return ascii;
  }

  operator std::string() const { return ToString(); }
  operator std::wstring() const { return ToWString(); }
  operator string_type() const { return ToString16(); }

  friend bool operator==(const CefStringBase& a, const CefStringBase& b) {
    return a.View() == b.View();
  }
  friend bool operator!=(const CefStringBase& a, const CefStringBase& b) {
    return a.View() != b.View();
  }
  friend bool operator<(const CefStringBase& a, const CefStringBase& b) {
    return a.View() < b.View();
  }
  friend bool operator<=(const CefStringBase& a, const CefStringBase& b) {
    return a.View() <= b.View();
  }
  friend bool operator>(const CefStringBase& a, const CefStringBase& b) {
    return a.View() > b.View();
  }
  friend bool operator>=(const CefStringBase& a, const CefStringBase& b) {
    return a.View() >= b.View();
  }
  friend std::ostream& operator<<(std::ostream& out, const CefStringBase& str) {
    return out << str.ToString();
  }

 private:
  const char_type* data() const { return ref_ ? ref_ : str_.data(); }
  std::basic_string_view<char_type> View() const { return {data(), length()}; }
  void Own(string_type&& units) {
    str_ = std::move(units);
    ref_ = nullptr;
  }

  string_type str_;
  const char_type* ref_ = nullptr;  // the units referred to, when they are not owned
  size_t ref_length_ = 0;
};

typedef CefStringBase<CefStringTraitsUTF16> CefStringUTF16;

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_WRAPPERS_H_
