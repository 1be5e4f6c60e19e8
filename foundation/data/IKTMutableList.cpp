/*
 * Builds the bulk edits of a growable list from the basic Add, Insert and Remove of the concrete
 * class. Methods that take a collection walk the reference Walkable returns, which they hold until
 * they end, and then answer the list so that calls chain. Removal by item ends in RemoveInRange.
 */
#include "foundation/data/IKTMutableList.h"

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTIterator.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/MutableList.h"

namespace ktfoundation {
namespace data {

IKTMutableList* IKTMutableList::List(int32_t capacity) { return Create(capacity).AutoRelease(); }

base::KTRef<IKTMutableList> IKTMutableList::Create(int32_t capacity) {
  base::KTAssert::CheckSize(capacity);
  return base::KTRef<IKTMutableList>::Adopt(new MutableList());
}

namespace {

// The collection to walk while this list changes: a snapshot when it is the list itself, whose
// iterator would otherwise see the changes.
base::KTRef<IKTCollection> Walkable(IKTMutableList* list, IKTCollection* collection) {
  base::KTAssert::CheckNotNull(collection);
  if (collection == list) return list->Copy();
  // Either way the caller gets a reference of its own: Copy() brings a new one, Share adds one.
  return base::KTRef<IKTCollection>::Share(collection);
}

}  // namespace

IKTMutableList* IKTMutableList::AddAll(IKTCollection* collection) {
  base::KTRef<IKTCollection> source = Walkable(this, collection);
  for (IKTIterator* it = source->Iterator(); it->HasNext();) Add(it->Next());
  return this;
}

IKTMutableList* IKTMutableList::InsertAll(int32_t index, IKTCollection* collection) {
  base::KTRef<IKTCollection> source = Walkable(this, collection);
  // The index advances with the iterator to keep the order: x, y inserted at 1 into a, b give a,
  // x, y, b.
  for (IKTIterator* it = source->Iterator(); it->HasNext(); ++index) Insert(index, it->Next());
  return this;
}

IKTMutableList* IKTMutableList::Remove(IKTType* item) {
  return RemoveInRange(item, util::KTRange(0, static_cast<uint64_t>(Count())));
}

IKTMutableList* IKTMutableList::RemoveInRange(IKTType* item, util::KTRange range) {
  base::KTAssert::CheckRange(range, Count());
  // The item may be one of the elements, held by nothing but this list.
  base::KTRef<IKTType> keep = base::KTRef<IKTType>::Share(item);
  // Walks backwards because a removal shifts only later elements, which were already visited: in
  // a, b, a, removing a at 2 and then at 0 leaves b.
  for (uint64_t i = range.End(); i-- > range.location;) {
    if (Get(static_cast<int32_t>(i))->Equals(item)) Remove(util::KTRange(i, 1));
  }
  return this;
}

IKTMutableList* IKTMutableList::RemoveAll(IKTCollection* collection) {
  base::KTRef<IKTCollection> source = Walkable(this, collection);
  for (IKTIterator* it = source->Iterator(); it->HasNext();) Remove(it->Next());
  return this;
}

IKTMutableList* IKTMutableList::SetSize(int32_t size) {
  base::KTAssert::CheckSize(size);
  const int32_t count = Count();
  // From count 5 to size 3, the range (3, 2) goes.
  if (size < count) return Remove(util::KTRange(size, static_cast<uint64_t>(count - size)));
  for (int32_t i = count; i < size; ++i) Add(IKTNull::Null());
  return this;
}

// Qualified because Create(int32_t) in this class hides the overloads of IKTList.
IKTList* IKTMutableList::DoCopy() { return IKTList::Create(this).Detach(); }

}  // namespace data
}  // namespace ktfoundation
