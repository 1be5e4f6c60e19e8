/*
 * Asks this collection for each element of the other and stops at the first one missing.
 */
#include "foundation/data/IKTCollection.h"

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTIterator.h"

namespace ktfoundation {
namespace data {

bool IKTCollection::ContainsAll(IKTCollection* other) {
  base::KTAssert::CheckNotNull(other);
  // The iterator is autoreleased, so the early return leaves nothing to release.
  for (IKTIterator* it = other->Iterator(); it->HasNext();) {
    if (!Contains(it->Next())) return false;
  }
  return true;
}

}  // namespace data
}  // namespace ktfoundation
