#include "foundation/data/UTF16Base.h"

#include "foundation/base/KTAssert.h"

namespace ktfoundation {
namespace data {

uint16_t UTF16Base::Get(int32_t index) {
  base::KTAssert::CheckIndex(index, length_);
  return CharactersPtrNoCopy()[index];
}

uint32_t UTF16Base::Hash() {
  // Any thread computes the same value, so a race only repeats the work.
  uint32_t hash = __atomic_load_n(&hash_, __ATOMIC_RELAXED);
  if (hash == 0) {
    hash = HashUnits(CharactersPtrNoCopy(), length_);
    __atomic_store_n(&hash_, hash, __ATOMIC_RELAXED);
  }
  return hash;
}

IKTString* UTF16Base::DoCopy() {
  Retain();
  return this;
}

}  // namespace data
}  // namespace ktfoundation
