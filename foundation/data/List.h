// The immutable list: its element pointers follow it in the same allocation.
#pragma once

#include "foundation/data/IKTList.h"

namespace ktfoundation {
namespace data {

class List : public IKTList {
 public:
  // Retains each element; KTNullPtr for a null one.
  static List* New(int32_t count, IKTType** elements);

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
  IKTType** Elements() { return reinterpret_cast<IKTType**>(this + 1); }
  int32_t count_;
};

}  // namespace data
}  // namespace ktfoundation
