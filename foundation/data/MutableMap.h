// The changeable map over its own table.
#pragma once

#include "foundation/data/IKTMutableMap.h"
#include "foundation/impl/HashMap.h"

namespace ktfoundation {
namespace data {

class MutableMap : public IKTMutableMap {
 public:
  explicit MutableMap(int32_t capacity) : table_(capacity) {}

  int32_t Count() override { return table_.Count(); }
  IKTType* Get(IKTType* key) override { return table_.GetValue(key); }
  bool ContainsValue(IKTType* value) override { return table_.ContainsValue(value); }
  Iterator* EntryIterator() override { return table_.EntryIterator(); }
  IKTMutableMap* Add(IKTType* key, IKTType* value) override;
  IKTMutableMap* Replace(IKTType* key, IKTType* value) override;
  IKTMutableMap* Set(IKTType* key, IKTType* value) override;
  IKTMutableMap* Remove(IKTType* key) override;
  IKTMutableMap* Clear() override;

  const impl::HashMap& Table() const { return table_; }
  // Add, with the value's reference handed over by the caller: kept, or released when the key
  // is present already (or cannot be stored). For builders of new maps, which would otherwise
  // retain what they made and release it at once.
  void AddOwned(IKTType* key, IKTType* value);

 private:
  impl::HashMap table_;
};

}  // namespace data
}  // namespace ktfoundation
