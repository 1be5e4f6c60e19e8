// UTF-16, big-endian.
#pragma once

#include "foundation/util/UTF16.h"

namespace ktfoundation {
namespace util {

class UTF16_Flipped : public UTF16 {
 public:
  UTF16_Flipped() {}
  data::IKTString* GetName() override;

 protected:
  bool Swapped() override { return true; }
};

}  // namespace util
}  // namespace ktfoundation
