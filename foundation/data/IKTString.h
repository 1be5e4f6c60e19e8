// The library's immutable string: UTF-16 code units with a signed 32-bit length.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "foundation/base/KTRef.h"
#include "foundation/util/IKTCloning.h"
#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace base {
class IKTAllocator;
}
namespace util {
class IKTEncoding;
}
namespace data {

class IKTMutableList;
class IKTMutableString;
class IKTStringAppender;

// Short-named factories answer strings owned by the current autorelease pool; Create... answers a
// reference the caller owns.
class IKTString : public util::IKTCloning {
 public:
  virtual int32_t Length() = 0;
  // The unit at the index; KTOutOfRange outside the string.
  virtual uint16_t Get(int32_t index) = 0;
  // Copies the units of the range into the buffer.
  virtual void Get(uint16_t* buffer, util::KTRange range);
  // The units, NUL-terminated; a copy that lives until the current pool drains for forms that do
  // not store UTF-16.
  virtual const uint16_t* CharactersPtr();
  // The units when the form stores them as UTF-16, else null.
  virtual const uint16_t* CharactersPtrNoCopy() = 0;
  // Encodes the units of the range into the buffer (or only measures them without one); answers
  // the units consumed and stores the bytes written (or needed) in `used`.
  virtual size_t GetBytes(util::KTRange range, util::IKTEncoding* encoding, unsigned char lossByte,
                          unsigned char* buffer, size_t bufferLength, size_t& used);
  // All units into at most size - 1 bytes and a NUL; true when every unit was converted.
  virtual bool GetCString(char* buffer, size_t size, util::IKTEncoding* encoding);
  // All units, terminated (two NUL bytes for UTF-16, one otherwise), in memory that lives until
  // the current pool drains; KTException "IKTString::CString failed" when a unit cannot be
  // encoded.
  virtual const char* CString(util::IKTEncoding* encoding);
  // CString in UTF-8.
  virtual const char* UTF8String();

  // Equal units, whatever the forms.
  bool Equals(IKTType* other) override;
  uint32_t Hash() override;
  // Appends the units.
  void Describe(IKTStringAppender& out) override;

  base::KTRef<IKTString> Copy() { return base::KTRef<IKTString>::Adopt(DoCopy()); }
  // Copies all units.
  void Get(uint16_t* buffer);

  // Factories.
  // The empty literal.
  static IKTString* String();
  static IKTString* String(const uint16_t* units);
  static base::KTRef<IKTString> Create(const uint16_t* units);
  static IKTString* String(const uint16_t* units, size_t count);
  static base::KTRef<IKTString> Create(const uint16_t* units, size_t count);
  static IKTString* String(IKTString* string);
  static base::KTRef<IKTString> Create(IKTString* string);
  static IKTString* UTF8String(const char* bytes);
  static IKTString* UTF8String(const char* bytes, size_t count);
  static IKTString* String(const char* bytes, util::IKTEncoding* encoding);
  static base::KTRef<IKTString> Create(const char* bytes, util::IKTEncoding* encoding);
  // KTIllegalArgument "decode failed" when the encoding does not consume every byte.
  static IKTString* String(const char* bytes, size_t count, util::IKTEncoding* encoding);
  static base::KTRef<IKTString> Create(const char* bytes, size_t count,
                                       util::IKTEncoding* encoding);
  template <typename... Arguments>
  static IKTString* Format(const char* format, Arguments... arguments) {
    return FormatVariadic(format, arguments...);
  }
  static IKTString* Format(const char* format, va_list arguments);
  template <typename... Arguments>
  static base::KTRef<IKTString> CreateWithFormat(const char* format, Arguments... arguments) {
    return CreateWithFormatVariadic(format, arguments...);
  }
  static base::KTRef<IKTString> CreateWithFormat(const char* format, va_list arguments);
  // A string over NUL-terminated units it does not copy; they go to the allocator's Deallocate
  // when the string is destroyed, or at once when it cannot be made (KTOutOfMemory).
  static IKTString* Wrap(const uint16_t* units, base::IKTAllocator* allocator);
  static base::KTRef<IKTString> CreateWrapper(const uint16_t* units, base::IKTAllocator* allocator);

  // Queries and transforms; string and list results are autoreleased.
  bool IsEmpty() { return Length() == 0; }
  IKTString* SubString(util::KTRange range);
  IKTString* SubString(int32_t start);
  // From start up to, not including, end.
  IKTString* SubString(int32_t start, int32_t end);
  IKTString* Concat(IKTString* other);
  // The first occurrence; KTRange::NotFound() when there is none.
  util::KTRange Find(IKTString* pattern);
  util::KTRange Find(IKTString* pattern, util::KTRange range);
  bool HasPrefix(IKTString* prefix);
  bool HasSuffix(IKTString* suffix);
  // The pieces between the separator's occurrences, empty ones included.
  IKTMutableList* Separate(IKTString* separator);
  IKTMutableString* MutableString();
  IKTString* TrimWhitespace();
  IKTString* ToLowercase();
  IKTString* ToUppercase();
  // A string with the same units that stores them as UTF-16.
  IKTString* ToUTF16Rep();
  // The leading number, 0 when there is none.
  int32_t IntValue();
  int64_t LongValue();
  double DoubleValue();
  // The same, but a text without a number raises through PosixError.
  int32_t ScanInt(int32_t base);
  int64_t ScanLong(int32_t base);
  double ScanDouble();

  // The hash rule every form follows: h = n, then h = h * 257 + u over all units (n <= 16) or the
  // first and last 8, then (h << (n % 32)) + h; 0 for the empty string.
  static uint32_t HashUnits(const uint16_t* units, int32_t length);
  // The same over bytes, each byte one unit.
  static uint32_t HashBytes(const unsigned char* bytes, int32_t length);

 protected:
  IKTString() {}
  // A new UTF16String with the same units.
  IKTString* DoCopy() override;

 private:
  static IKTString* FormatVariadic(const char* format, ...);
  static base::KTRef<IKTString> CreateWithFormatVariadic(const char* format, ...);
};

}  // namespace data
}  // namespace ktfoundation
