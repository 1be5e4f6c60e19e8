// A string over UTF-16 units it does not store; they go back to an allocator at the end.
#pragma once

#include "foundation/data/UTF16Base.h"

namespace ktfoundation {
namespace base {
class IKTAllocator;
}
namespace data {

class UTF16Wrapper : public UTF16Base {
 public:
  const uint16_t* CharactersPtrNoCopy() override { return units_; }

 protected:
  ~UTF16Wrapper() override;

 private:
  friend class UTF16Factory;
  // The allocator is retained and must not be null.
  UTF16Wrapper(const uint16_t* units, int32_t length, base::IKTAllocator* allocator);
  const uint16_t* units_;
  base::IKTAllocator* allocator_;
};

}  // namespace data
}  // namespace ktfoundation
