// Constructors of the UTF-16 string forms; every result is owned by the caller (count 1).
#pragma once

#include <cstdint>

#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace base {
class IKTAllocator;
}
namespace data {

class IKTString;
class UTF16String;

class UTF16Factory {
 public:
  static UTF16String* Create(const uint16_t* units, int32_t length);
  // The units of the range of a string (checked by the string).
  static UTF16String* Create(IKTString* string, util::KTRange range);
  // The units of a followed by those of b.
  static UTF16String* Create(IKTString* a, IKTString* b);
  // A wrapper over units it does not copy; the allocator (not null) is retained. Units whose
  // wrapper cannot be made go back to the allocator.
  static IKTString* CreateWrapper(const uint16_t* units, int32_t length,
                                  base::IKTAllocator* allocator);
  // Makes the start of a KTMalloc block a UTF16String of n units already in place after the
  // header: the block must hold UTF16String::BlockSize(n) bytes.
  static UTF16String* PutHeader(void* block, int32_t length);
};

}  // namespace data
}  // namespace ktfoundation
