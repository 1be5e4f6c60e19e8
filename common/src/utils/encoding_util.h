// Base64 coding of byte strings and the names of the text encodings that scripts may ask for.
#pragma once

#include <cstddef>
#include <string>

namespace qorl::tavhtmlengine::util::encoding {

// The encodings a script may name, by the code ConvertStrToEncoding gives them.
enum Encoding { kUTF8 = 0, kBase64 = 1, kUnsupportedEncoding = 2 };

// Decodes what it can: bytes outside the alphabet (line breaks, blanks, "=", anything else) are
// skipped and the bits of an incomplete last group are dropped.
std::string DecodeBase64(const std::string& text);

// Standard alphabet with "=" padding, in lines of 72 characters; always ends with a line feed.
std::string EncodeBase64(const std::string& bytes);
std::string EncodeBase64(const char* bytes, size_t length);

// The UTF-16 form of UTF-8 text, by length (U+0000 included), through the foundation's decoder.
// False, with the units left unspecified, when the bytes are not well-formed UTF-8 as the
// foundation reads it: a stray or missing continuation byte, a byte that never begins a
// sequence, an overlong form, a surrogate or a value above U+10FFFF.
bool DecodeUTF8(const char* bytes, size_t length, std::u16string& units);

// "UTF-8" gives kUTF8, "Base64" kBase64, anything else (other cases included) kUnsupportedEncoding.
int ConvertStrToEncoding(const std::string& name);
bool CheckEncoding(const std::string& name);

}  // namespace qorl::tavhtmlengine::util::encoding
