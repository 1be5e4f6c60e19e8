// The growable string. Every mutator answers the string itself so that calls chain.
#pragma once

#include <cstdarg>

#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace data {

class IKTMutableString : public IKTString {
 public:
  virtual IKTMutableString* Append(const char* bytes, size_t count,
                                   util::IKTEncoding* encoding) = 0;
  virtual IKTMutableString* AppendFormat(const char* format, va_list arguments) = 0;
  // The whole string; null raises KTNullPtr.
  virtual IKTMutableString* Insert(int32_t position, IKTString* string);
  virtual IKTMutableString* Insert(int32_t position, IKTString* string, util::KTRange range) = 0;
  // NUL-terminated units; null raises KTNullPtr.
  virtual IKTMutableString* Insert(int32_t position, const uint16_t* units);
  virtual IKTMutableString* Insert(int32_t position, const uint16_t* units, size_t count) = 0;
  virtual IKTMutableString* Delete(util::KTRange range) = 0;
  // Length 0; the storage is kept.
  virtual IKTMutableString* Clear() = 0;
  // In place (IKTString::TrimWhitespace answers a new string instead).
  virtual IKTMutableString* TrimWhitespace() = 0;
  virtual IKTMutableString* Replace(util::KTRange range, IKTString* string) = 0;
  // The contents as an immutable string; this string is left empty.
  virtual base::KTRef<IKTString> CreateImmutable() = 0;

  // KTIllegalArgument "size < 0" for a negative capacity.
  static base::KTRef<IKTMutableString> Create(int32_t capacity);
  static IKTMutableString* String(int32_t capacity);

  IKTMutableString* Append(IKTString* string);
  IKTMutableString* Append(IKTString* string, util::KTRange range);
  IKTMutableString* Append(const uint16_t* units);
  IKTMutableString* Append(const uint16_t* units, size_t count);
  IKTMutableString* Append(const char* bytes, util::IKTEncoding* encoding);
  IKTMutableString* AppendChar(uint16_t unit);
  // "%d", "%lld" and "%f" of the value.
  IKTMutableString* AppendInt(int32_t value);
  IKTMutableString* AppendLong(int64_t value);
  IKTMutableString* AppendDouble(double value);
  template <typename... Arguments>
  IKTMutableString* AppendFormat(const char* format, Arguments... arguments) {
    return AppendFormatVariadic(format, arguments...);
  }
  // Removes the string from the end as often as it is found there, then from the start. An empty
  // string removes nothing.
  IKTMutableString* Trim(IKTString* string);
  // Clear, then Append.
  IKTMutableString* ReplaceAll(IKTString* string);
  // Replaces every occurrence, searching on after each inserted replacement; answers how many. An
  // empty pattern replaces nothing.
  int32_t FindAndReplace(IKTString* pattern, IKTString* replacement);
  IKTString* ToImmutable();

 protected:
  IKTMutableString() {}

 private:
  IKTMutableString* AppendFormatVariadic(const char* format, ...);
};

}  // namespace data
}  // namespace ktfoundation
