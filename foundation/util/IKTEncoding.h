// Conversion between UTF-16 units and bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace util {

// The encodings never raise: each conversion reports what it consumed and produced, and the
// caller decides. A null output only counts.
class IKTEncoding : public IKTType {
 public:
  // Converts up to `count` units into at most `capacity` bytes; answers the units consumed and
  // stores the bytes produced. A unit the encoding cannot represent ends the conversion when the
  // loss byte is 0 and is written as the loss byte otherwise.
  virtual size_t Encode(const uint16_t* units, size_t count, unsigned char lossByte,
                        unsigned char* output, size_t capacity, size_t& produced) = 0;
  // Converts up to `length` bytes into at most `capacity` units; answers the bytes consumed and
  // stores the units produced. An incomplete sequence at the end is left unconsumed.
  virtual size_t Decode(const unsigned char* bytes, size_t length, uint16_t* output,
                        size_t capacity, size_t& produced) = 0;
  // The bytes Encode would produce for the whole input.
  virtual size_t EncodePreflight(const uint16_t* units, size_t count, unsigned char lossByte);
  // The units Decode would produce for the whole input.
  virtual size_t DecodePreflight(const unsigned char* bytes, size_t length);
  // An upper bound of the bytes for n units.
  virtual size_t MaxBytesForChars(size_t n) = 0;
  virtual bool IsASCIISuperset() = 0;
  virtual bool IsUnicode() = 0;
  virtual uint32_t MaxValidCodePoint() = 0;
  virtual data::IKTString* GetName() = 0;

  // Appends the name.
  void Describe(data::IKTStringAppender& out) override;

  // The immortal singletons.
  static IKTEncoding* ASCII();
  static IKTEncoding* ISO_Latin_1();
  static IKTEncoding* UTF8();
  static IKTEncoding* UTF16();
  static IKTEncoding* UTF16LE();
  static IKTEncoding* UTF16BE();

 protected:
  IKTEncoding() {}
};

}  // namespace util
}  // namespace ktfoundation
