// The string forms that store UTF-16 units: a length and a cached hash.
#pragma once

#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace data {

class UTF16Base : public IKTString {
 public:
  int32_t Length() override { return length_; }
  uint16_t Get(int32_t index) override;
  const uint16_t* CharactersPtr() override { return CharactersPtrNoCopy(); }
  // Computed once and kept; a kept 0 is computed again.
  uint32_t Hash() override;

  // Byte size of the header in front of the units of a UTF16String.
  static constexpr size_t kHeaderSize = 20;

 protected:
  explicit UTF16Base(int32_t length) : length_(length), hash_(0) {}
  // Immutable: the string itself with one more reference.
  IKTString* DoCopy() override;

 private:
  friend class UTF16String;
  int32_t length_;
  uint32_t hash_;
};

}  // namespace data
}  // namespace ktfoundation
