// The growable list over a heap array whose capacity is 0 or a power of two of at least 8.
#pragma once

#include "foundation/data/IKTMutableList.h"

namespace ktfoundation {
namespace data {

class MutableList : public IKTMutableList {
 public:
  MutableList() : items_(nullptr), count_(0), capacity_(0) {}

  int32_t Count() override { return count_; }
  IKTType* Get(int32_t index) override;
  void Get(IKTType** elements, util::KTRange range) override;
  IKTMutableList* Add(int32_t count, IKTType** elements) override;
  IKTMutableList* Insert(int32_t index, IKTType* item) override;
  IKTMutableList* Set(int32_t index, IKTType* item) override;
  IKTMutableList* Remove(util::KTRange range) override;
  using IKTMutableList::Add;
  using IKTMutableList::Get;
  using IKTMutableList::Remove;

  int32_t Capacity() const { return capacity_; }
  // Appends an element whose reference the caller hands over: for builders of new lists, which
  // would otherwise retain what they made and release it at once.
  void AddOwned(IKTType* item);

 protected:
  ~MutableList() override;

 private:
  // Room for n more elements at `at`, the elements from there on moved n places up.
  void EnsureCapacity(int32_t n, int32_t at);

  IKTType** items_;
  int32_t count_;
  int32_t capacity_;
};

}  // namespace data
}  // namespace ktfoundation
