#include "foundation/data/MutableString.h"

#include "foundation/base/KTAssert.h"
#include "foundation/data/UTF16Factory.h"
#include "foundation/data/UTF16String.h"

namespace ktfoundation {
namespace data {

MutableString::MutableString(int32_t capacity) {
  if (capacity > 0) builder_.Reserve(capacity);
}

uint16_t MutableString::Get(int32_t index) {
  base::KTAssert::CheckIndex(index, builder_.Length());
  return builder_.Units()[index];
}

const uint16_t* MutableString::CharactersPtr() { return CharactersPtrNoCopy(); }

const uint16_t* MutableString::CharactersPtrNoCopy() {
  // There is always room for the terminator after the last unit.
  builder_.Units()[builder_.Length()] = 0;
  return builder_.Units();
}

IKTMutableString* MutableString::Append(const char* bytes, size_t count,
                                        util::IKTEncoding* encoding) {
  builder_.Append(bytes, count, encoding);
  return this;
}

IKTMutableString* MutableString::AppendFormat(const char* format, va_list arguments) {
  builder_.AppendFormat(format, arguments);
  return this;
}

IKTMutableString* MutableString::Insert(int32_t position, IKTString* string, util::KTRange range) {
  builder_.Insert(position, string, range);
  return this;
}

IKTMutableString* MutableString::Insert(int32_t position, const uint16_t* units, size_t count) {
  builder_.Insert(position, units, count);
  return this;
}

IKTMutableString* MutableString::Delete(util::KTRange range) {
  builder_.Delete(range);
  return this;
}

IKTMutableString* MutableString::Clear() {
  builder_.SetLength(0);
  return this;
}

IKTMutableString* MutableString::TrimWhitespace() {
  builder_.TrimWhitespace();
  return this;
}

IKTMutableString* MutableString::Replace(util::KTRange range, IKTString* string) {
  builder_.Replace(range, string);
  return this;
}

base::KTRef<IKTString> MutableString::CreateImmutable() {
  return builder_.CreateString(builder_.Length());
}

IKTString* MutableString::DoCopy() {
  return UTF16Factory::Create(builder_.Units(), builder_.Length());
}

}  // namespace data
}  // namespace ktfoundation
