// Percent-encoding of byte text.
#pragma once

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace util {

class KTURLEncoder {
 public:
  // Letters, digits and "-._~" stay; a space becomes "+" when asked; every other byte becomes
  // "%" and two lower-case hexadecimal digits. Autoreleased; null raises KTNullPtr.
  static data::IKTString* Encode(const char* text, bool spaceAsPlus);
  // "+" becomes a space and "%" with two hexadecimal digits the byte they give; an escape that is
  // not two hexadecimal digits stays as written. The bytes are read as UTF-8. Autoreleased; null
  // raises KTNullPtr.
  static data::IKTString* Decode(const char* text);
};

}  // namespace util
}  // namespace ktfoundation
