// ISO-8859-1: one byte per unit up to 255.
#pragma once

#include "foundation/util/ASCII.h"

namespace ktfoundation {
namespace util {

class ISO_Latin_1 : public ASCII {
 public:
  ISO_Latin_1() {}
  size_t Encode(const uint16_t* units, size_t count, unsigned char lossByte, unsigned char* output,
                size_t capacity, size_t& produced) override;
  uint32_t MaxValidCodePoint() override { return 255; }
  data::IKTString* GetName() override;
};

}  // namespace util
}  // namespace ktfoundation
