#include "foundation/data/MutableMap.h"

namespace ktfoundation {
namespace data {

IKTMutableMap* MutableMap::Add(IKTType* key, IKTType* value) {
  table_.Add(key, value);
  return this;
}

void MutableMap::AddOwned(IKTType* key, IKTType* value) { table_.AddOwned(key, value); }

IKTMutableMap* MutableMap::Replace(IKTType* key, IKTType* value) {
  table_.Replace(key, value);
  return this;
}

IKTMutableMap* MutableMap::Set(IKTType* key, IKTType* value) {
  table_.Set(key, value);
  return this;
}

IKTMutableMap* MutableMap::Remove(IKTType* key) {
  table_.Remove(key);
  return this;
}

IKTMutableMap* MutableMap::Clear() {
  table_.Clear();
  return this;
}

}  // namespace data
}  // namespace ktfoundation
