/*
 * Implements what lists have in common on top of the concrete class's Count() and Get, so
 * equality, search and description work alike for mutable and immutable lists. Searches without a
 * range run the ranged form over the whole list. The factories build a List and answer it owned
 * from Create, autoreleased from List and SubArray.
 */
#include "foundation/data/IKTList.h"

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/data/List.h"
#include "foundation/data/ListIter.h"
#include "foundation/impl/va_call.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using base::KTRef;
using util::KTRange;

bool IKTList::Equals(IKTType* other) {
  if (other == this) return true;
  IKTList* list = dynamic_cast<IKTList*>(other);
  // dynamic_cast also gives null for a null other, so null compares unequal.
  if (list == nullptr) return false;
  const int32_t count = Count();
  if (count != list->Count()) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (!Get(i)->Equals(list->Get(i))) return false;
  }
  return true;
}

// Equal lists have equal counts and so equal hashes; a mutable list's hash changes with its size.
uint32_t IKTList::Hash() { return static_cast<uint32_t>(Count()); }

void IKTList::Describe(IKTStringAppender& out) {
  IKTType::Describe(out);
  const int32_t count = Count();
  out.AppendFormat(" { count = %u, values = (\n", static_cast<unsigned>(count));
  for (int32_t i = 0; i < count; ++i)
    out.AppendFormat("\t%u : %@\n", static_cast<unsigned>(i), Get(i));
  out.AppendAscii(") }");
}

IKTIterator* IKTList::Iterator() {
  return KTRef<IKTIterator>::Adopt(new ListIter(this, 0, Count(), 1)).AutoRelease();
}

IKTIterator* IKTList::ReverseIterator() {
  const int32_t count = Count();
  // With 3 elements the walk starts at 2 and steps by -1 towards the bound -1: indexes 2, 1, 0.
  IKTIterator* it =
      count == 0 ? new ListIter(this, -1, -1, 1) : new ListIter(this, count - 1, -1, -1);
  return KTRef<IKTIterator>::Adopt(it).AutoRelease();
}

void IKTList::Get(IKTType** elements) { Get(elements, KTRange(0, static_cast<uint64_t>(Count()))); }

bool IKTList::Contains(IKTType* item) { return IndexOf(item) != -1; }

int32_t IKTList::IndexOf(IKTType* item) {
  return IndexOf(item, KTRange(0, static_cast<uint64_t>(Count())));
}

int32_t IKTList::IndexOf(IKTType* item, KTRange range) {
  KTAssert::CheckRange(range, Count());
  for (uint64_t i = range.location; i < range.End(); ++i) {
    if (Get(static_cast<int32_t>(i))->Equals(item)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t IKTList::LastIndexOf(IKTType* item) {
  return LastIndexOf(item, KTRange(0, static_cast<uint64_t>(Count())));
}

int32_t IKTList::LastIndexOf(IKTType* item, KTRange range) {
  KTAssert::CheckRange(range, Count());
  // The test comes before the decrement, so the unsigned i ends at 0 without another pass. With
  // range (2, 3) and the match at list index 4, i is 2 and 2 is answered.
  for (uint64_t i = range.length; i-- > 0;) {
    if (Get(static_cast<int32_t>(range.location + i))->Equals(item)) return static_cast<int32_t>(i);
  }
  return -1;
}

IKTList* IKTList::SubArray(KTRange range) {
  // data::List names the class; a plain List would find the static method of IKTList.
  return KTRef<IKTList>::Adopt(data::List::New(this, range)).AutoRelease();
}

IKTList* IKTList::List(int32_t count, IKTType** elements) {
  return Create(count, elements).AutoRelease();
}

KTRef<IKTList> IKTList::Create(int32_t count, IKTType** elements) {
  // The sign is extended, so a count of -1 reaches the check as the largest size_t.
  KTAssert::CheckBlock(elements, static_cast<size_t>(static_cast<long>(count)));
  return KTRef<IKTList>::Adopt(data::List::New(count, elements));
}

IKTList* IKTList::List(IKTCollection* collection) { return Create(collection).AutoRelease(); }

KTRef<IKTList> IKTList::Create(IKTCollection* collection) {
  return KTRef<IKTList>::Adopt(data::List::New(collection));
}

KTRef<IKTList> IKTList::CreateWithArgs(IKTType* first, va_list arguments) {
  return KTRef<IKTList>::Adopt(data::List::New(first, arguments));
}

KTRef<IKTList> IKTList::CreateWithArgsVariadic(IKTType* first, ...) {
  KTRef<IKTList> list;
  // The va_list overload is a plain method, which wins over the template of the same name.
  KT_VA_CALL(first, arguments, list = CreateWithArgs(first, arguments));
  return list;
}

// Detach gives up the reference without releasing it, for Copy() to adopt.
IKTList* IKTList::DoCopy() { return Create(this).Detach(); }

}  // namespace data
}  // namespace ktfoundation
