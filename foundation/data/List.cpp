#include "foundation/data/List.h"

#include <cstring>

#include "foundation/base/KTAssert.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using base::KTRef;

List* List::New(int32_t count, IKTType** elements) {
  KTAssert::CheckSize(count);
  for (int32_t i = 0; i < count; ++i) KTAssert::CheckNotNull(elements[i]);
  List* list = Allocate(count);
  if (count > 0) memcpy(list->Elements(), elements, static_cast<size_t>(count) * sizeof(IKTType*));
  return list->Adopt(count);
}

List* List::New(IKTCollection* collection) {
  KTAssert::CheckNotNull(collection);
  const int32_t count = collection->Count();
  KTRef<List> list = KTRef<List>::Adopt(Allocate(count));
  if (count > 0) collection->Get(list->Elements());
  return list.Detach()->Adopt(count);
}

List* List::New(IKTList* source, util::KTRange range) {
  KTAssert::CheckRange(range, source->Count());
  const int32_t count = static_cast<int32_t>(range.length);
  KTRef<List> list = KTRef<List>::Adopt(Allocate(count));
  source->Get(list->Elements(), range);
  return list.Detach()->Adopt(count);
}

List* List::New(IKTType* first, va_list arguments) {
  if (first == nullptr) return Allocate(0);
  int32_t rest = 0;
  va_list counting;
  va_copy(counting, arguments);
  while (va_arg(counting, IKTType*) != nullptr) ++rest;
  va_end(counting);
  List* list = Allocate(rest + 1);
  IKTType** elements = list->Elements();
  elements[0] = first;
  for (int32_t i = 1; i <= rest; ++i) elements[i] = va_arg(arguments, IKTType*);
  return list->Adopt(rest + 1);
}

List* List::Allocate(int32_t capacity) {
  KTAssert::CheckSize(capacity);
  return new (static_cast<size_t>(capacity) * sizeof(IKTType*), base::zerofill) List(0);
}

List* List::Adopt(int32_t count) {
  for (int32_t i = 0; i < count; ++i) Elements()[i]->Retain();
  count_ = count;
  return this;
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
