/*
 * Builds immutable UTF-16 strings and reads them in bulk, whatever way a subclass stores its text.
 * The bulk readers first ask CharactersPtrNoCopy for stored units and work on them directly; on
 * null they fall back to the virtual Get. GetBytes carries the encoding work for GetCString,
 * CString and UTF8String. On the building side the Create forms go through UTF16Factory or a
 * UTF16Builder, and their String twins hand the same result to the autorelease pool.
 */
#include "foundation/data/IKTString.h"

#include <cstring>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/IKTException.h"
#include "foundation/base/KTAssert.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/data/UTF16Factory.h"
#include "foundation/data/UTF16String.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/KTStringBuffer.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/impl/va_call.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation/util/UTF16.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using base::KTRef;
using util::KTRange;

namespace {

// The limit is tested before the cast: 2147483647 still passes, while anything larger raises
// KTOutOfMemory instead of turning into a wrong length.
int32_t CheckedLength(size_t length) {
  if (length > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  return static_cast<int32_t>(length);
}

size_t UnitCount(const uint16_t* units) {
  size_t n = 0;
  while (units[n] != 0) ++n;
  return n;
}

// The hash rule over a source of units: all n units when n <= 16, else the first and last 8.
template <typename Unit>
uint32_t HashOf(Unit unit, int32_t length) {
  if (length <= 0) return 0;
  const uint32_t n = static_cast<uint32_t>(length);
  // The length is the seed. For "a", h goes from 1 to 1 * 257 + 97 = 354, and the last step gives
  // 708 + 354 = 1062.
  uint32_t h = n;
  if (n <= 16) {
    for (uint32_t i = 0; i < n; ++i) h = h * 257 + unit(i);
  } else {
    for (uint32_t i = 0; i < 8; ++i) h = h * 257 + unit(i);
    // For n = 17 this covers units 9 to 16 after 0 to 7 above, so unit 8 has no influence on the
    // hash.
    for (uint32_t i = n - 8; i < n; ++i) h = h * 257 + unit(i);
  }
  // n % 32 keeps the shift below the width of h; shifting a 32-bit value by 32 or more is
  // undefined.
  return (h << (n % 32)) + h;
}

}  // namespace

uint32_t IKTString::HashUnits(const uint16_t* units, int32_t length) {
  return HashOf([units](uint32_t i) -> uint32_t { return units[i]; }, length);
}

// Bytes are taken as unsigned, so 0xE9 counts as 233, just as the unit 0x00E9 does in HashUnits; a
// signed char could be extended to a different value.
uint32_t IKTString::HashBytes(const unsigned char* bytes, int32_t length) {
  return HashOf([bytes](uint32_t i) -> uint32_t { return bytes[i]; }, length);
}

void IKTString::Get(uint16_t* buffer, KTRange range) {
  KTAssert::CheckRange(range, Length());
  KTAssert::CheckBlock(buffer, range.length);
  if (range.length == 0) return;
  const uint16_t* units = CharactersPtrNoCopy();
  if (units != nullptr) {
    memcpy(buffer, units + range.location, range.length * sizeof(uint16_t));
  } else {
    // Forms without stored units pay one virtual call per unit here.
    for (uint64_t i = 0; i < range.length; ++i) {
      buffer[i] = Get(static_cast<int32_t>(range.location + i));
    }
  }
}

void IKTString::Get(uint16_t* buffer) { Get(buffer, KTRange(0, static_cast<uint64_t>(Length()))); }

const uint16_t* IKTString::CharactersPtr() {
  const uint16_t* units = CharactersPtrNoCopy();
  if (units != nullptr) return units;
  const int32_t length = Length();
  // The size is in bytes: 3 units need 2 * (3 + 1) = 8. The cast comes before the + 1 so that a
  // length of INT32_MAX cannot overflow. The pool owns the block, so callers must not free it.
  uint16_t* copy = static_cast<uint16_t*>(base::IKTAutoReleasePool::TempMemory(
      2 * (static_cast<size_t>(length) + 1), base::IKTAllocator::Malloc()));
  Get(copy);
  copy[length] = 0;
  return copy;
}

size_t IKTString::GetBytes(KTRange range, util::IKTEncoding* encoding, unsigned char lossByte,
                           unsigned char* buffer, size_t bufferLength, size_t& used) {
  KTAssert::CheckRange(range, Length());
  KTAssert::CheckBlock(buffer, bufferLength);
  KTAssert::CheckNotNull(encoding);
  used = 0;
  const uint16_t* units = CharactersPtrNoCopy();
  if (units != nullptr) {
    const uint16_t* chunk = units + range.location;
    // Without a buffer nothing can run short, so the whole range counts as consumed and `used`
    // gets the size needed.
    if (buffer == nullptr) {
      used = encoding->EncodePreflight(chunk, range.length, lossByte);
      return range.length;
    }
    return encoding->Encode(chunk, range.length, lossByte, buffer, bufferLength, used);
  }
  impl::KTStringBufferT<64> window;
  size_t consumed = 0;
  while (consumed < range.length) {
    // A range of 150 units goes through the window as 64, 64 and 22.
    const size_t count = range.length - consumed < 64 ? range.length - consumed : 64;
    Get(window.units, KTRange(range.location + consumed, count));
    if (buffer == nullptr) {
      used += encoding->EncodePreflight(window.units, count, lossByte);
      consumed += count;
      continue;
    }
    size_t written = 0;
    const size_t taken = encoding->Encode(window.units, count, lossByte, buffer + used,
                                          bufferLength - used, written);
    used += written;
    consumed += taken;
    // Encode stopped early, so going on would leave a gap in the output; the caller sees this as a
    // result below range.length.
    if (taken < count) break;
  }
  return consumed;
}

bool IKTString::GetCString(char* buffer, size_t size, util::IKTEncoding* encoding) {
  KTAssert::CheckBlock(buffer, size);
  KTAssert::CheckNotNull(encoding);
  if (size == 0) return false;
  const int32_t length = Length();
  size_t used = 0;
  // One byte is held back so that buffer[used] stays in bounds. "hello" in ASCII with size 4
  // stores "hel" and the NUL; 3 of 5 units were consumed, so the answer is false.
  const size_t consumed = GetBytes(KTRange(0, static_cast<uint64_t>(length)), encoding, 0,
                                   reinterpret_cast<unsigned char*>(buffer), size - 1, used);
  buffer[used] = '\0';
  return consumed == static_cast<size_t>(length);
}

const char* IKTString::CString(util::IKTEncoding* encoding) {
  KTAssert::CheckNotNull(encoding);
  // Text in UTF-16 ends with a whole NUL unit, so that a reader of 16-bit units stops too.
  const size_t terminator = dynamic_cast<util::UTF16*>(encoding) != nullptr ? 2 : 1;
  const int32_t length = Length();
  // An upper bound for the encoding, so a shortfall below means a unit that could not be encoded,
  // not a lack of space.
  const size_t capacity = encoding->MaxBytesForChars(static_cast<size_t>(length));
  unsigned char* bytes = static_cast<unsigned char*>(
      base::IKTAutoReleasePool::TempMemory(capacity + terminator, base::IKTAllocator::Malloc()));
  size_t used = 0;
  const size_t consumed =
      GetBytes(KTRange(0, static_cast<uint64_t>(length)), encoding, 0, bytes, capacity, used);
  if (consumed != static_cast<size_t>(length)) {
    base::IKTException::Throw("IKTString::CString failed");
  }
  memset(bytes + used, 0, terminator);
  return reinterpret_cast<const char*>(bytes);
}

const char* IKTString::UTF8String() { return CString(util::IKTEncoding::UTF8()); }

bool IKTString::Equals(IKTType* other) {
  if (other == this) return true;
  IKTString* string = dynamic_cast<IKTString*>(other);
  if (string == nullptr) return false;
  const int32_t length = Length();
  // The comparisons below rely on equal lengths to stay inside both strings. Units are compared
  // without normalization: U+00E9 differs from e followed by U+0301.
  if (length != string->Length()) return false;
  const uint16_t* mine = CharactersPtrNoCopy();
  const uint16_t* theirs = string->CharactersPtrNoCopy();
  if (mine != nullptr && theirs != nullptr) {
    return memcmp(mine, theirs, static_cast<size_t>(length) * sizeof(uint16_t)) == 0;
  }
  for (int32_t i = 0; i < length; ++i) {
    if (Get(i) != string->Get(i)) return false;
  }
  return true;
}

uint32_t IKTString::Hash() {
  const int32_t length = Length();
  const uint16_t* units = CharactersPtrNoCopy();
  if (units != nullptr) return HashUnits(units, length);
  // Has to give the same value as the direct path, since Equals accepts two forms of the same
  // text. It asks for at most 16 units, however long the string is.
  return HashOf([this](uint32_t i) -> uint32_t { return Get(static_cast<int32_t>(i)); }, length);
}

void IKTString::Describe(IKTStringAppender& out) { out.Append(this); }

IKTString* IKTString::DoCopy() {
  return UTF16Factory::Create(this, KTRange(0, static_cast<uint64_t>(Length())));
}

IKTString* IKTString::String() { return KTSTR(""); }

IKTString* IKTString::String(const uint16_t* units) { return Create(units).AutoRelease(); }

KTRef<IKTString> IKTString::Create(const uint16_t* units) {
  KTAssert::CheckNotNull(units);
  // The factory's result already carries a reference; Adopt takes it over rather than adding a
  // second, which would leak the string.
  return KTRef<IKTString>::Adopt(UTF16Factory::Create(units, CheckedLength(UnitCount(units))));
}

IKTString* IKTString::String(const uint16_t* units, size_t count) {
  return Create(units, count).AutoRelease();
}

KTRef<IKTString> IKTString::Create(const uint16_t* units, size_t count) {
  KTAssert::CheckBlock(units, count);
  // The count alone decides, so zero units inside the text are kept, unlike in the terminated
  // form.
  return KTRef<IKTString>::Adopt(UTF16Factory::Create(units, CheckedLength(count)));
}

IKTString* IKTString::String(IKTString* string) { return Create(string).AutoRelease(); }

KTRef<IKTString> IKTString::Create(IKTString* string) {
  KTAssert::CheckNotNull(string);
  return KTRef<IKTString>::Adopt(
      UTF16Factory::Create(string, KTRange(0, static_cast<uint64_t>(string->Length()))));
}

IKTString* IKTString::UTF8String(const char* bytes) {
  return String(bytes, util::IKTEncoding::UTF8());
}

IKTString* IKTString::UTF8String(const char* bytes, size_t count) {
  return String(bytes, count, util::IKTEncoding::UTF8());
}

IKTString* IKTString::String(const char* bytes, util::IKTEncoding* encoding) {
  return Create(bytes, encoding).AutoRelease();
}

KTRef<IKTString> IKTString::Create(const char* bytes, util::IKTEncoding* encoding) {
  KTAssert::CheckNotNull(bytes);
  // strlen stops at the first zero byte, so encodings whose text contains zero bytes, such as
  // UTF-16, need the overload with a count.
  return Create(bytes, strlen(bytes), encoding);
}

IKTString* IKTString::String(const char* bytes, size_t count, util::IKTEncoding* encoding) {
  return Create(bytes, count, encoding).AutoRelease();
}

KTRef<IKTString> IKTString::Create(const char* bytes, size_t count, util::IKTEncoding* encoding) {
  KTAssert::CheckNotNull(encoding);
  impl::UTF16Builder builder(0);
  builder.Append(bytes, count, encoding);
  return builder.CreateString(builder.Length());
}

IKTString* IKTString::Format(const char* format, va_list arguments) {
  return CreateWithFormat(format, arguments).AutoRelease();
}

KTRef<IKTString> IKTString::CreateWithFormat(const char* format, va_list arguments) {
  impl::UTF16BuilderT<255> builder;
  builder.AppendFormat(format, arguments);
  return builder.CreateString(builder.Length());
}

IKTString* IKTString::FormatVariadic(const char* format, ...) {
  // Declared outside the macro, which supplies `arguments` around the call, so that the result
  // outlives that statement.
  KTRef<IKTString> string;
  KT_VA_CALL(format, arguments, string = CreateWithFormat(format, arguments));
  return string.AutoRelease();
}

KTRef<IKTString> IKTString::CreateWithFormatVariadic(const char* format, ...) {
  KTRef<IKTString> string;
  KT_VA_CALL(format, arguments, string = CreateWithFormat(format, arguments));
  return string;
}

IKTString* IKTString::Wrap(const uint16_t* units, base::IKTAllocator* allocator) {
  return CreateWrapper(units, allocator).AutoRelease();
}

KTRef<IKTString> IKTString::CreateWrapper(const uint16_t* units, base::IKTAllocator* allocator) {
  KTAssert::CheckNotNull(units);
  KTAssert::CheckNotNull(allocator);
  // The string reads the caller's units in place, so they must stay unchanged for its lifetime and
  // come from memory that `allocator` can free.
  return KTRef<IKTString>::Adopt(
      UTF16Factory::CreateWrapper(units, CheckedLength(UnitCount(units)), allocator));
}

}  // namespace data
}  // namespace ktfoundation
