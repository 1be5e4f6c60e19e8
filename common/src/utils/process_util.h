// Path texts as scripts hand them to the natives: trimmed of white space before they reach the
// file system or a launch.
#pragma once

#include <algorithm>

// White space of the POSIX locale: blank, tab, line feed, vertical tab, form feed, carriage
// return. Bytes from 0x80 up (parts of UTF-8 sequences) never are.
inline bool IsPosixWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Erases the leading white space in place.
template <typename String>
String& ltrim(String& text) {
  text.erase(text.begin(),
             std::find_if(text.begin(), text.end(), [](char c) { return !IsPosixWhiteSpace(c); }));
  return text;
}

// Erases the trailing white space in place.
template <typename String>
String& rtrim(String& text) {
  text.erase(
      std::find_if(text.rbegin(), text.rend(), [](char c) { return !IsPosixWhiteSpace(c); }).base(),
      text.end());
  return text;
}

// Replaces the path by its trimmed form and answers whether anything is left.
template <typename String>
bool IsPathValid(String& path) {
  ltrim(rtrim(path));
  return !path.empty();
}
