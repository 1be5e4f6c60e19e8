// Ordered collections of counted objects.
#pragma once

#include <cstdarg>
#include <type_traits>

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
  // The first index whose element Equals the item (the element is asked), else -1.
  int32_t IndexOf(IKTType* item);
  // The list index of the first match in the range, else -1.
  int32_t IndexOf(IKTType* item, util::KTRange range);
  // The last index whose element Equals the item, else -1.
  int32_t LastIndexOf(IKTType* item);
  // The range scanned from its end: the match's position counted from the range's start, else -1.
  int32_t LastIndexOf(IKTType* item, util::KTRange range);
  // A new immutable list of the elements of the range; autoreleased.
  IKTList* SubArray(util::KTRange range);

  // The given number of elements from the array (none null).
  static IKTList* List(int32_t count, IKTType** elements);
  static base::KTRef<IKTList> Create(int32_t count, IKTType** elements);
  static IKTList* List(IKTCollection* collection);
  static base::KTRef<IKTList> Create(IKTCollection* collection);
  // The first argument and those after it up to, not including, the first null one; a null first
  // argument gives an empty list.
  template <typename... Items>
  static IKTList* ListWithArgs(IKTType* first, Items... rest) {
    return CreateWithArgs(first, rest...).AutoRelease();
  }
  template <typename... Items>
  static base::KTRef<IKTList> CreateWithArgs(IKTType* first, Items... rest) {
    static_assert((std::is_convertible_v<Items, IKTType*> && ...), "list items are objects");
    return CreateWithArgsVariadic(first, static_cast<IKTType*>(rest)...,
                                  static_cast<IKTType*>(nullptr));
  }
  static base::KTRef<IKTList> CreateWithArgs(IKTType* first, va_list arguments);

 protected:
  IKTList() {}
  // A new immutable list with the same elements.
  IKTList* DoCopy() override;

 private:
  // The templates above hand every argument over as an IKTType* and end the arguments with a null
  // one, so that the variadic reader never meets another type nor runs past the end.
  static base::KTRef<IKTList> CreateWithArgsVariadic(IKTType* first, ...);
};

}  // namespace data
}  // namespace ktfoundation
