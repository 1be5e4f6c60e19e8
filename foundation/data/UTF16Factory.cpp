#include "foundation/data/UTF16Factory.h"

#include <cstring>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/KTAssert.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/data/UTF16String.h"
#include "foundation/data/UTF16Wrapper.h"

namespace ktfoundation {
namespace data {

UTF16String* UTF16Factory::Create(const uint16_t* units, int32_t length) {
  UTF16String* string = UTF16String::Alloc(length);
  if (length > 0) memcpy(string->Units(), units, static_cast<size_t>(length) * sizeof(uint16_t));
  return string;
}

UTF16String* UTF16Factory::Create(IKTString* string, util::KTRange range) {
  base::KTAssert::CheckRange(range, string->Length());
  UTF16String* copy = UTF16String::Alloc(static_cast<int32_t>(range.length));
  try {
    string->Get(copy->Units(), range);
  } catch (...) {
    copy->Release();
    throw;
  }
  return copy;
}

UTF16String* UTF16Factory::Create(IKTString* a, IKTString* b) {
  const int64_t first = a->Length();
  const int64_t total = first + b->Length();
  if (total > INT32_MAX) base::KTOutOfMemory::Throw();
  UTF16String* string = UTF16String::Alloc(static_cast<int32_t>(total));
  try {
    a->Get(string->Units());
    b->Get(string->Units() + first);
  } catch (...) {
    string->Release();
    throw;
  }
  return string;
}

IKTString* UTF16Factory::CreateWrapper(const uint16_t* units, int32_t length,
                                       base::IKTAllocator* allocator) {
  try {
    return new UTF16Wrapper(units, length, allocator);
  } catch (...) {
    // The wrapper takes the units over: one that cannot be made gives them back.
    allocator->Deallocate(const_cast<uint16_t*>(units));
    throw;
  }
}

UTF16String* UTF16Factory::PutHeader(void* block, int32_t length) {
  UTF16String* string = new (block) UTF16String(length);
  string->Units()[length] = 0;
  return string;
}

}  // namespace data
}  // namespace ktfoundation
