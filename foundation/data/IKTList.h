// Ordered collections of counted objects.
#pragma once

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTCollection.h"
#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace data {

class IKTList : public IKTCollection {
 public:
  // Equal counts and pairwise equal elements, whatever the forms.
  bool Equals(IKTType* other) override;
  // The count.
  uint32_t Hash() override;
  // "<%& %#p> { count = %u, values = (\n", "\t%u : %@\n" per element, ") }".
  void Describe(IKTStringAppender& out) override;
  IKTIterator* Iterator() override;
  void Get(IKTType** elements) override;
  bool Contains(IKTType* item) override;

  // The element at the index, without a reference; KTOutOfRange outside the list.
  virtual IKTType* Get(int32_t index) = 0;
  // The element pointers of the range.
  virtual void Get(IKTType** elements, util::KTRange range) = 0;

  base::KTRef<IKTList> Copy() { return base::KTRef<IKTList>::Adopt(DoCopy()); }
  // From the last element to the first; autoreleased.
  IKTIterator* ReverseIterator();
  // The first index whose element Equals the item, else -1.
  int32_t IndexOf(IKTType* item);
  int32_t IndexOf(IKTType* item, util::KTRange range);

  // The given number of elements from the array (none null).
  static IKTList* List(int32_t count, IKTType** elements);
  static base::KTRef<IKTList> Create(int32_t count, IKTType** elements);
  static IKTList* List(IKTCollection* collection);
  static base::KTRef<IKTList> Create(IKTCollection* collection);

 protected:
  IKTList() {}
  // A new immutable list with the same elements.
  IKTList* DoCopy() override;
};

}  // namespace data
}  // namespace ktfoundation
