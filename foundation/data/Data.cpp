/*
 * Places a block's bytes right behind its header in one allocation, so they need no pointer of
 * their own; copying only adds a reference.
 */
#include "foundation/data/Data.h"

namespace ktfoundation {
namespace data {

void Data::CheckLayout() {
  static_assert(sizeof(Data) == kHeaderSize, "the header is the table, the count and the length");
}

Data* Data::Alloc(uint32_t length) {
  void* block = KTMemory::operator new(kHeaderSize + length);
  return new (block) Data(length);
}

IKTData* Data::DoCopy() {
  Retain();
  return this;
}

}  // namespace data
}  // namespace ktfoundation
