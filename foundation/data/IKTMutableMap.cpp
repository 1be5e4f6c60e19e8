/*
 * Makes the changeable map, owned from Create and autoreleased from Map.
 */
#include "foundation/data/IKTMutableMap.h"

#include "foundation/base/KTAssert.h"
#include "foundation/data/MutableMap.h"

namespace ktfoundation {
namespace data {

IKTMutableMap* IKTMutableMap::Map(int32_t capacity) { return Create(capacity).AutoRelease(); }

base::KTRef<IKTMutableMap> IKTMutableMap::Create(int32_t capacity) {
  base::KTAssert::CheckSize(capacity);
  // Qualified because the inherited MutableMap() method hides the class name.
  return base::KTRef<IKTMutableMap>::Adopt(new data::MutableMap(capacity));
}

}  // namespace data
}  // namespace ktfoundation
