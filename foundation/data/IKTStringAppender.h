// The sink into which Describe and the format language write.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace util {
class IKTEncoding;
}
namespace data {

class IKTString;

class IKTStringAppender {
 public:
  virtual ~IKTStringAppender();

  // Decodes the bytes and appends them.
  virtual void Append(const char* bytes, size_t count, util::IKTEncoding* encoding) = 0;
  // Appends 8-bit text; by default the bytes in the ASCII encoding.
  virtual void AppendAscii(const char* bytes, size_t count);
  // Appends a part of a string.
  virtual void Append(IKTString* string, util::KTRange range) = 0;
  // Appends UTF-16 units.
  virtual void Append(const uint16_t* units, size_t count) = 0;

  // NUL-terminated forms and the whole string; each raises KTNullPtr for null.
  void Append(const char* bytes, util::IKTEncoding* encoding);
  void AppendAscii(const char* bytes);
  void Append(IKTString* string);
  void Append(const uint16_t* units);

  // The format language: printf conversions plus "%@" (an object's Describe) and "%&" (its class
  // name). The variadic form is a template so that a literal 0 argument can never be taken for a
  // null va_list.
  template <typename... Arguments>
  void AppendFormat(const char* format, Arguments... arguments) {
    AppendFormatVariadic(format, arguments...);
  }
  void AppendFormat(const char* format, va_list arguments);

 protected:
  IKTStringAppender() = default;
  IKTStringAppender(const IKTStringAppender&) = default;
  IKTStringAppender& operator=(const IKTStringAppender&) = default;

 private:
  void AppendFormatVariadic(const char* format, ...);
};

}  // namespace data
}  // namespace ktfoundation
