#include "foundation/data/MutableList.h"

#include <cstring>
#include <exception>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;

MutableList::~MutableList() {
  for (int32_t i = 0; i < count_; ++i) items_[i]->Release();
  base::KTMalloc::Free(items_);
}

IKTType* MutableList::Get(int32_t index) {
  KTAssert::CheckIndex(index, count_);
  return items_[index];
}

void MutableList::Get(IKTType** elements, util::KTRange range) {
  KTAssert::CheckRange(range, count_);
  if (range.length == 0) return;
  KTAssert::CheckNotNull(elements);
  memcpy(elements, items_ + range.location, range.length * sizeof(IKTType*));
}

void MutableList::EnsureCapacity(int32_t n, int32_t at) {
  if (static_cast<int64_t>(capacity_) - count_ >= n) {
    if (at != count_) {
      memmove(items_ + at + n, items_ + at, static_cast<size_t>(count_ - at) * sizeof(IKTType*));
    }
    return;
  }
  const int64_t needed = static_cast<int64_t>(count_) + n;
  if (needed > (int64_t{1} << 30)) base::KTOutOfMemory::Throw();
  int64_t capacity = 8;
  while (capacity < needed) capacity *= 2;
  IKTType** items = static_cast<IKTType**>(
      base::KTMalloc::Malloc(static_cast<size_t>(capacity) * sizeof(IKTType*)));
  if (at > 0) memcpy(items, items_, static_cast<size_t>(at) * sizeof(IKTType*));
  if (count_ > at) {
    memcpy(items + at + n, items_ + at, static_cast<size_t>(count_ - at) * sizeof(IKTType*));
  }
  base::KTMalloc::Free(items_);
  items_ = items;
  capacity_ = static_cast<int32_t>(capacity);
}

IKTMutableList* MutableList::Add(int32_t count, IKTType** elements) {
  KTAssert::CheckBlock(elements, static_cast<size_t>(static_cast<long>(count)));
  for (int32_t i = 0; i < count; ++i) KTAssert::CheckNotNull(elements[i]);
  if (count == 0) return this;
  EnsureCapacity(count, count_);
  for (int32_t i = 0; i < count; ++i) items_[count_ + i] = IKTType::Retain(elements[i]);
  count_ += count;
  return this;
}

void MutableList::AddOwned(IKTType* item) {
  KTAssert::CheckNotNull(item);
  try {
    EnsureCapacity(1, count_);
  } catch (...) {
    item->Release();
    throw;
  }
  items_[count_++] = item;
}

IKTMutableList* MutableList::Insert(int32_t index, IKTType* item) {
  KTAssert::CheckIndex(index, static_cast<long>(count_) + 1);
  KTAssert::CheckNotNull(item);
  EnsureCapacity(1, index);
  items_[index] = IKTType::Retain(item);
  ++count_;
  return this;
}

IKTMutableList* MutableList::Set(int32_t index, IKTType* item) {
  KTAssert::CheckIndex(index, count_);
  KTAssert::CheckNotNull(item);
  item->Retain();
  IKTType* previous = items_[index];
  items_[index] = item;
  previous->Release();
  return this;
}

IKTMutableList* MutableList::Remove(util::KTRange range) {
  KTAssert::CheckRange(range, count_);
  if (range.length == 0) return this;
  // Out of the list first, so that a destructor that looks at the list sees it consistent.
  const size_t removed = static_cast<size_t>(range.length);
  IKTType* stack[16];
  IKTType** gone = removed <= 16
                       ? stack
                       : static_cast<IKTType**>(base::KTMalloc::Malloc(removed * sizeof(IKTType*)));
  memcpy(gone, items_ + range.location, removed * sizeof(IKTType*));
  memmove(items_ + range.location, items_ + range.End(),
          (static_cast<size_t>(count_) - range.End()) * sizeof(IKTType*));
  count_ -= static_cast<int32_t>(removed);
  std::exception_ptr failure;
  for (size_t i = 0; i < removed; ++i) {
    try {
      gone[i]->Release();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (gone != stack) base::KTMalloc::Free(gone);
  if (failure) std::rethrow_exception(failure);
  return this;
}

}  // namespace data
}  // namespace ktfoundation
