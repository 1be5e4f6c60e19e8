// Key-to-value collections of counted objects.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <type_traits>

#include "foundation/base/KTRef.h"
#include "foundation/util/IKTCloning.h"

namespace ktfoundation {
namespace data {

class IKTMutableMap;

// Keys and values are non-null objects, each held with one reference; a key that can be copied is
// held as its Copy(), so a mutable key is frozen as an immutable snapshot. Every reader walks the
// entries in the table's order (see impl::HashMap), which is therefore the key order of written
// JSON.
class IKTMap : public util::IKTCloning {
 public:
  // One entry as an iterator hands it out: no references added.
  struct Pair {
    IKTType* key;
    IKTType* value;
  };

  // Walks the entries of a map that must outlive it and not change meanwhile.
  class Iterator : public IKTType {
   public:
    virtual bool HasNext() = 0;
    // KTIllegalState "Iterator at end" when exhausted.
    virtual Pair Next() = 0;

   protected:
    Iterator() {}
  };

  virtual int32_t Count() = 0;
  // The value of the key, without a reference; null when absent (a null key is never present).
  virtual IKTType* Get(IKTType* key) = 0;
  // Some value Equals the given one (the given one is asked).
  virtual bool ContainsValue(IKTType* value) = 0;
  // Autoreleased.
  virtual Iterator* EntryIterator() = 0;

  // Equal counts, and each of this map's values Equals the other map's value of its key.
  bool Equals(IKTType* other) override;
  // The count.
  uint32_t Hash() override;
  // "<%& %#p> { count = %u, pairs = (\n", "\t%@ = %@\n" per entry, ") }".
  void Describe(IKTStringAppender& out) override;

  // Immutable maps answer themselves with one more reference, mutable ones a new Map.
  base::KTRef<IKTMap> Copy() { return base::KTRef<IKTMap>::Adopt(DoCopy()); }
  // A new mutable map (made with capacity 0) with the same pairs, added in this map's order;
  // autoreleased.
  IKTMutableMap* MutableMap();

  // Factories: each sizes the table for its pairs and adds them in order, so a key that comes
  // twice keeps its first value. Short names autoreleased, Create... owned.
  // Pair i is (keys[i], values[i]); KTNullPtr for a null key, value or values array.
  static IKTMap* Map(IKTType** keys, IKTType** values, int32_t count);
  static base::KTRef<IKTMap> Create(IKTType** keys, IKTType** values, int32_t count);
  // The pairs of the map, in its order.
  static IKTMap* Map(IKTMap* map);
  static base::KTRef<IKTMap> Create(IKTMap* map);
  // Key, value, key, value, ... up to the first null argument; a key without its value at the
  // end is ignored, and a null first key or value gives an empty map.
  template <typename... Objects>
  static IKTMap* MapWithArgs(IKTType* key, IKTType* value, Objects... rest) {
    return CreateWithArgs(key, value, rest...).AutoRelease();
  }
  template <typename... Objects>
  static base::KTRef<IKTMap> CreateWithArgs(IKTType* key, IKTType* value, Objects... rest) {
    static_assert((std::is_convertible_v<Objects, IKTType*> && ...), "map pairs are objects");
    return CreateWithArgsVariadic(key, value, static_cast<IKTType*>(rest)...,
                                  static_cast<IKTType*>(nullptr));
  }
  static base::KTRef<IKTMap> CreateWithArgs(IKTType* key, IKTType* value, va_list arguments);

 protected:
  IKTMap() {}
  // A new immutable Map with the same pairs.
  IKTMap* DoCopy() override;

 private:
  // The templates above hand every argument over as an IKTType* and end the arguments with a null
  // one, so that the variadic reader never meets another type nor runs past the end.
  static base::KTRef<IKTMap> CreateWithArgsVariadic(IKTType* key, IKTType* value, ...);
};

}  // namespace data
}  // namespace ktfoundation
