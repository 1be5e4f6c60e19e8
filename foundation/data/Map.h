// The immutable map over its own table.
#pragma once

#include "foundation/data/IKTMap.h"
#include "foundation/impl/HashMap.h"

namespace ktfoundation {
namespace data {

class Map : public IKTMap {
 public:
  explicit Map(int32_t capacity) : table_(capacity) {}

  int32_t Count() override { return table_.Count(); }
  IKTType* Get(IKTType* key) override { return table_.GetValue(key); }
  bool ContainsValue(IKTType* value) override { return table_.ContainsValue(value); }
  Iterator* EntryIterator() override { return table_.EntryIterator(); }

  const impl::HashMap& Table() const { return table_; }

 protected:
  // Itself, with one more reference.
  IKTMap* DoCopy() override;

 private:
  // The factories fill the table before anyone else sees the map.
  friend class IKTMap;
  impl::HashMap table_;
};

}  // namespace data
}  // namespace ktfoundation
