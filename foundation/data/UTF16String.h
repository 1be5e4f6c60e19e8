// A string whose units follow its 20-byte header in the same block, NUL-terminated.
#pragma once

#include "foundation/data/UTF16Base.h"

namespace ktfoundation {
namespace data {

class UTF16String : public UTF16Base {
 public:
  // One block for the header and n + 1 units, count 1, the NUL unit written; the units are left
  // for the caller to fill.
  static UTF16String* Alloc(int32_t length);
  // Bytes of the block that holds n units.
  static size_t BlockSize(int32_t length);

  const uint16_t* CharactersPtrNoCopy() override { return Units(); }
  uint16_t* Units() {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(this) + kHeaderSize);
  }

 private:
  friend class UTF16Factory;
  explicit UTF16String(int32_t length) : UTF16Base(length) {}
  static void CheckLayout();
};

}  // namespace data
}  // namespace ktfoundation
