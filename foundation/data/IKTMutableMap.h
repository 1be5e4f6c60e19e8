// The changeable map. Every mutator answers the map itself.
#pragma once

#include "foundation/data/IKTMap.h"

namespace ktfoundation {
namespace data {

// A null key or value raises KTNullPtr in Add, Set and Replace; Remove of a null key does
// nothing.
class IKTMutableMap : public IKTMap {
 public:
  // Inserts when the key is absent; a present key keeps its first value.
  virtual IKTMutableMap* Add(IKTType* key, IKTType* value) = 0;
  // Replaces the value of a present key; nothing when absent.
  virtual IKTMutableMap* Replace(IKTType* key, IKTType* value) = 0;
  // Inserts, or replaces the value of a present key.
  virtual IKTMutableMap* Set(IKTType* key, IKTType* value) = 0;
  // Nothing when absent.
  virtual IKTMutableMap* Remove(IKTType* key) = 0;
  // Deletes every entry; the table keeps its size.
  virtual IKTMutableMap* Clear() = 0;

  // Sized so that `capacity` entries fit without growing; KTIllegalArgument "size < 0" for a
  // negative one.
  static IKTMutableMap* Map(int32_t capacity);
  static base::KTRef<IKTMutableMap> Create(int32_t capacity);

 protected:
  IKTMutableMap() {}
};

}  // namespace data
}  // namespace ktfoundation
