// The growable string over a UTF-16 builder with 255 units of inline storage.
#pragma once

#include "foundation/data/IKTMutableString.h"
#include "foundation/impl/UTF16Builder.h"

namespace ktfoundation {
namespace data {

class MutableString : public IKTMutableString {
 public:
  // A positive capacity is reserved at once (beyond 255 units on the heap).
  explicit MutableString(int32_t capacity);

  int32_t Length() override { return builder_.Length(); }
  uint16_t Get(int32_t index) override;
  // Valid until the next change.
  const uint16_t* CharactersPtr() override;
  const uint16_t* CharactersPtrNoCopy() override;

  IKTMutableString* Append(const char* bytes, size_t count, util::IKTEncoding* encoding) override;
  IKTMutableString* AppendFormat(const char* format, va_list arguments) override;
  IKTMutableString* Insert(int32_t position, IKTString* string, util::KTRange range) override;
  IKTMutableString* Insert(int32_t position, const uint16_t* units, size_t count) override;
  IKTMutableString* Delete(util::KTRange range) override;
  IKTMutableString* Clear() override;
  IKTMutableString* TrimWhitespace() override;
  IKTMutableString* Replace(util::KTRange range, IKTString* string) override;
  base::KTRef<IKTString> CreateImmutable() override;

  using IKTMutableString::Append;
  using IKTMutableString::AppendFormat;
  using IKTMutableString::Get;
  using IKTMutableString::Insert;

 protected:
  // A new immutable string with the current units.
  IKTString* DoCopy() override;

 private:
  impl::UTF16BuilderT<255> builder_;
};

}  // namespace data
}  // namespace ktfoundation
