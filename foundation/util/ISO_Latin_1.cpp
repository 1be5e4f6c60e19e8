#include "foundation/util/ISO_Latin_1.h"

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace util {

size_t ISO_Latin_1::Encode(const uint16_t* units, size_t count, unsigned char lossByte,
                           unsigned char* output, size_t capacity, size_t& produced) {
  return EncodeUpTo(255, units, count, lossByte, output, capacity, produced);
}

data::IKTString* ISO_Latin_1::GetName() { return KTSTR("ISO-8859-1"); }

}  // namespace util
}  // namespace ktfoundation
