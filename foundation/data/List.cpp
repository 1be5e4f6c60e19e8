#include "foundation/data/List.h"

#include <cstring>

#include "foundation/base/KTAssert.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;

List* List::New(int32_t count, IKTType** elements) {
  KTAssert::CheckSize(count);
  for (int32_t i = 0; i < count; ++i) KTAssert::CheckNotNull(elements[i]);
  List* list = new (static_cast<size_t>(count) * sizeof(IKTType*), base::zerofill) List(count);
  for (int32_t i = 0; i < count; ++i) list->Elements()[i] = IKTType::Retain(elements[i]);
  return list;
}

List::~List() {
  for (int32_t i = 0; i < count_; ++i) Elements()[i]->Release();
}

IKTType* List::Get(int32_t index) {
  KTAssert::CheckIndex(index, count_);
  return Elements()[index];
}

void List::Get(IKTType** elements, util::KTRange range) {
  KTAssert::CheckRange(range, count_);
  if (range.length == 0) return;
  KTAssert::CheckNotNull(elements);
  memcpy(elements, Elements() + range.location, range.length * sizeof(IKTType*));
}

IKTList* List::DoCopy() {
  Retain();
  return this;
}

}  // namespace data
}  // namespace ktfoundation
