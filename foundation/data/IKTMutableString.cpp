/*
 * Reduces the editing helpers of a growable string to a few operations of the concrete class: an
 * Append without an encoding becomes an Insert at Length(), and trimming and replacing are loops
 * of HasSuffix, HasPrefix and Find with Delete or Replace. Since an argument may be the very
 * string being changed, Trim, ReplaceAll and FindAndReplace work from copies. Encoded bytes and
 * formatted text go to the concrete Append and AppendFormat.
 */
#include "foundation/data/IKTMutableString.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/data/MutableString.h"
#include "foundation/impl/string_functions.h"
#include "foundation/impl/va_call.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using base::KTRef;
using util::KTRange;

IKTMutableString* IKTMutableString::Insert(int32_t position, IKTString* string) {
  KTAssert::CheckNotNull(string);
  return Insert(position, string, KTRange(0, static_cast<uint64_t>(string->Length())));
}

IKTMutableString* IKTMutableString::Insert(int32_t position, const uint16_t* units) {
  KTAssert::CheckNotNull(units);
  // The terminating 0 is not inserted: units a, b, 0 give a count of 2.
  size_t count = 0;
  while (units[count] != 0) ++count;
  return Insert(position, units, count);
}

KTRef<IKTMutableString> IKTMutableString::Create(int32_t capacity) {
  KTAssert::CheckSize(capacity);
  return KTRef<IKTMutableString>::Adopt(new data::MutableString(capacity));
}

IKTMutableString* IKTMutableString::String(int32_t capacity) {
  return Create(capacity).AutoRelease();
}

IKTMutableString* IKTMutableString::Append(IKTString* string) { return Insert(Length(), string); }

IKTMutableString* IKTMutableString::Append(IKTString* string, KTRange range) {
  return Insert(Length(), string, range);
}

IKTMutableString* IKTMutableString::Append(const uint16_t* units) {
  KTAssert::CheckNotNull(units);
  return Insert(Length(), units);
}

IKTMutableString* IKTMutableString::Append(const uint16_t* units, size_t count) {
  return Insert(Length(), units, count);
}

IKTMutableString* IKTMutableString::Append(const char* bytes, util::IKTEncoding* encoding) {
  KTAssert::CheckNotNull(bytes);
  return Append(bytes, strlen(bytes), encoding);
}

IKTMutableString* IKTMutableString::AppendChar(uint16_t unit) { return Insert(Length(), &unit, 1); }

IKTMutableString* IKTMutableString::AppendInt(int32_t value) {
  char text[32];
  // The longest results, 11 characters here and 20 in AppendLong, fit with their terminator, so n
  // is the length of the text.
  const int n = impl::KTStrSNPrintf_np(text, sizeof(text), "%d", value);
  return Append(text, static_cast<size_t>(n), util::IKTEncoding::ASCII());
}

IKTMutableString* IKTMutableString::AppendLong(int64_t value) {
  char text[32];
  const int n = impl::KTStrSNPrintf_np(text, sizeof(text), "%lld", static_cast<long long>(value));
  return Append(text, static_cast<size_t>(n), util::IKTEncoding::ASCII());
}

// A 32-character buffer as in AppendLong would not do: 1e300 has 301 digits before the point.
IKTMutableString* IKTMutableString::AppendDouble(double value) {
  // Through the format language, which prints every NaN as "nan".
  return AppendFormat("%f", value);
}

IKTMutableString* IKTMutableString::AppendFormatVariadic(const char* format, ...) {
  // Resolves to the virtual va_list overload, not to the template, which would call back into this
  // method.
  KT_VA_CALL(format, arguments, AppendFormat(format, arguments));
  return this;
}

IKTMutableString* IKTMutableString::Trim(IKTString* string) {
  KTAssert::CheckNotNull(string);
  // A snapshot, so that trimming a string by itself stays well defined.
  KTRef<IKTString> part = string->Copy();
  const int32_t length = part->Length();
  // The empty string is a suffix of every string, so the loop below would never finish.
  if (length == 0) return this;
  // The order shows when matches overlap: trimming aba from ababa leaves ab, where the start first
  // would leave ba.
  while (HasSuffix(part.Get())) {
    Delete(KTRange(static_cast<uint64_t>(Length() - length), static_cast<uint64_t>(length)));
  }
  while (HasPrefix(part.Get())) Delete(KTRange(0, static_cast<uint64_t>(length)));
  return this;
}

IKTMutableString* IKTMutableString::ReplaceAll(IKTString* string) {
  KTAssert::CheckNotNull(string);
  KTRef<IKTString> text = string->Copy();
  // Clear would empty the source too if it is this string, hence the copy above.
  Clear();
  return Append(text.Get());
}

int32_t IKTMutableString::FindAndReplace(IKTString* pattern, IKTString* replacement) {
  KTAssert::CheckNotNull(pattern);
  KTAssert::CheckNotNull(replacement);
  KTRef<IKTString> what = pattern->Copy();
  KTRef<IKTString> with = replacement->Copy();
  // Every position matches the empty pattern: there is nothing sensible to replace.
  if (what->IsEmpty()) return 0;
  const uint64_t step = static_cast<uint64_t>(with->Length());
  int32_t count = 0;
  KTRange found = Find(what.Get(), KTRange(0, static_cast<uint64_t>(Length())));
  while (found.IsFound()) {
    Replace(found, with.Get());
    ++count;
    // The search goes on behind the inserted text, so that text is not replaced again: aa replaced
    // by a in aaaa matches at 0 and 1, leaves aa and answers 2.
    const uint64_t from = found.location + step;
    found = Find(what.Get(), KTRange(from, static_cast<uint64_t>(Length()) - from));
  }
  return count;
}

// Leaves this string empty, as CreateImmutable does.
IKTString* IKTMutableString::ToImmutable() { return CreateImmutable().AutoRelease(); }

}  // namespace data
}  // namespace ktfoundation
