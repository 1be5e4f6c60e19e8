// The immutable list: its element pointers follow it in the same allocation.
#pragma once

#include <cstdarg>

#include "foundation/data/IKTList.h"

namespace ktfoundation {
namespace data {

class List : public IKTList {
 public:
  // Retains each element; KTNullPtr for a null one.
  static List* New(int32_t count, IKTType** elements);
  // The elements of the collection, or of the list's range, each retained.
  static List* New(IKTCollection* collection);
  static List* New(IKTList* list, util::KTRange range);
  // `first` and the arguments after it up to the first null one; empty for a null `first`.
  static List* New(IKTType* first, va_list arguments);

  int32_t Count() override { return count_; }
  IKTType* Get(int32_t index) override;
  void Get(IKTType** elements, util::KTRange range) override;
  using IKTList::Get;

 protected:
  ~List() override;
  // Itself, with one more reference.
  IKTList* DoCopy() override;

 private:
  explicit List(int32_t count) : count_(count) {}
  // Room for `capacity` elements and a count of 0; Adopt fills it.
  static List* Allocate(int32_t capacity);
  // Retains the `count` elements that were written to the storage and counts them.
  List* Adopt(int32_t count);
  IKTType** Elements() { return reinterpret_cast<IKTType**>(this + 1); }
  int32_t count_;
};

}  // namespace data
}  // namespace ktfoundation
