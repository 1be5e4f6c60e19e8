/*
 * Implements maps on top of the concrete class's Count(), Get and EntryIterator. Equality,
 * description and copying walk the entry iterator, which is autoreleased and hands out borrowed
 * pairs, so the loops release nothing. The factories fill the table_ of a fresh Map directly and
 * only then answer it as an IKTMap, whose interface has no mutators.
 */
#include "foundation/data/IKTMap.h"

#include <utility>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/data/Map.h"
#include "foundation/impl/va_call.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using base::KTRef;

bool IKTMap::Equals(IKTType* other) {
  if (other == this) return true;
  IKTMap* map = dynamic_cast<IKTMap*>(other);
  // With equal counts one direction is enough: keys are distinct, so if each key here is found
  // there, the other map has none left over.
  if (map == nullptr || map->Count() != Count()) return false;
  for (Iterator* it = EntryIterator(); it->HasNext();) {
    const Pair pair = it->Next();
    if (!pair.value->Equals(map->Get(pair.key))) return false;
  }
  return true;
}

uint32_t IKTMap::Hash() { return static_cast<uint32_t>(Count()); }

void IKTMap::Describe(IKTStringAppender& out) {
  IKTType::Describe(out);
  out.AppendFormat(" { count = %u, pairs = (\n", static_cast<unsigned>(Count()));
  for (Iterator* it = EntryIterator(); it->HasNext();) {
    const Pair pair = it->Next();
    out.AppendFormat("\t%@ = %@\n", pair.key, pair.value);
  }
  out.AppendAscii(") }");
}

IKTMutableMap* IKTMap::MutableMap() {
  IKTMutableMap* copy = IKTMutableMap::Map(0);
  for (Iterator* it = EntryIterator(); it->HasNext();) {
    const Pair pair = it->Next();
    copy->Add(pair.key, pair.value);
  }
  return copy;
}

IKTMap* IKTMap::DoCopy() { return Create(this).Detach(); }

IKTMap* IKTMap::Map(IKTType** keys, IKTType** values, int32_t count) {
  return Create(keys, values, count).AutoRelease();
}

KTRef<IKTMap> IKTMap::Create(IKTType** keys, IKTType** values, int32_t count) {
  KTAssert::CheckBlock(keys, static_cast<size_t>(static_cast<long>(count)));
  // An empty map may come with a null values array.
  if (count > 0) KTAssert::CheckNotNull(values);
  // The pairs are all checked before the map is made, so a null raises with nothing built.
  for (int32_t i = 0; i < count; ++i) {
    KTAssert::CheckNotNull(keys[i]);
    KTAssert::CheckNotNull(values[i]);
  }
  // data::Map is the class; a plain Map would find the static factory.
  KTRef<data::Map> map = KTRef<data::Map>::Adopt(new data::Map(count));
  for (int32_t i = 0; i < count; ++i) map->table_.Add(keys[i], values[i]);
  return KTRef<IKTMap>(std::move(map));
}

IKTMap* IKTMap::Map(IKTMap* map) { return Create(map).AutoRelease(); }

KTRef<IKTMap> IKTMap::Create(IKTMap* source) {
  KTAssert::CheckNotNull(source);
  KTRef<data::Map> map = KTRef<data::Map>::Adopt(new data::Map(source->Count()));
  for (Iterator* it = source->EntryIterator(); it->HasNext();) {
    const Pair pair = it->Next();
    map->table_.Add(pair.key, pair.value);
  }
  return KTRef<IKTMap>(std::move(map));
}

KTRef<IKTMap> IKTMap::CreateWithArgs(IKTType* key, IKTType* value, va_list arguments) {
  if (key == nullptr || value == nullptr) return KTRef<IKTMap>::Adopt(new data::Map(0));
  int32_t rest = 0;
  va_list counting;
  // Counting uses up its va_list, so it runs on a copy and leaves arguments at the second key for
  // the loop below.
  va_copy(counting, arguments);
  while (va_arg(counting, IKTType*) != nullptr) ++rest;
  va_end(counting);
  // Integer division drops a key without a value: after the first pair, k2, v2, k3, null gives
  // rest 3 and 1 + 3 / 2 = 2 pairs.
  const int32_t pairs = 1 + rest / 2;
  KTRef<data::Map> map = KTRef<data::Map>::Adopt(new data::Map(pairs));
  map->table_.Add(key, value);
  for (int32_t i = 1; i < pairs; ++i) {
    IKTType* nextKey = va_arg(arguments, IKTType*);
    IKTType* nextValue = va_arg(arguments, IKTType*);
    map->table_.Add(nextKey, nextValue);
  }
  return KTRef<IKTMap>(std::move(map));
}

KTRef<IKTMap> IKTMap::CreateWithArgsVariadic(IKTType* key, IKTType* value, ...) {
  KTRef<IKTMap> map;
  KT_VA_CALL(value, arguments, map = CreateWithArgs(key, value, arguments));
  return map;
}

}  // namespace data
}  // namespace ktfoundation
