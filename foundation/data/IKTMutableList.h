// The growable list. Every mutator answers the list itself.
#pragma once

#include "foundation/data/IKTList.h"

namespace ktfoundation {
namespace data {

class IKTMutableList : public IKTList {
 public:
  // Appends the elements (none null), each retained.
  virtual IKTMutableList* Add(int32_t count, IKTType** elements) = 0;
  // Before the element at the index; the index may be the count.
  virtual IKTMutableList* Insert(int32_t index, IKTType* item) = 0;
  // Replaces the element at the index.
  virtual IKTMutableList* Set(int32_t index, IKTType* item) = 0;
  virtual IKTMutableList* Remove(util::KTRange range) = 0;

  IKTMutableList* Add(IKTType* item) { return Add(1, &item); }
  // Appends the collection's elements in its iterator's order.
  IKTMutableList* AddAll(IKTCollection* collection);
  // Inserts the collection's elements in its iterator's order at the index, the index + 1, ...
  IKTMutableList* InsertAll(int32_t index, IKTCollection* collection);
  // Removes every element that Equals the item (the element is asked).
  IKTMutableList* Remove(IKTType* item);
  IKTMutableList* RemoveInRange(IKTType* item, util::KTRange range);
  // Removes, for each element of the collection, every element of this list equal to it.
  IKTMutableList* RemoveAll(IKTCollection* collection);
  // Appends the null object up to the size, or removes the elements from the size on.
  IKTMutableList* SetSize(int32_t size);

  // The capacity is checked (KTIllegalArgument "size < 0") but not used.
  static IKTMutableList* List(int32_t capacity);
  static base::KTRef<IKTMutableList> Create(int32_t capacity);

 protected:
  IKTMutableList() {}
  // An immutable snapshot.
  IKTList* DoCopy() override;
};

}  // namespace data
}  // namespace ktfoundation
