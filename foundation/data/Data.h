// A block whose bytes follow its 16-byte header in the same allocation.
#pragma once

#include "foundation/data/IKTData.h"

namespace ktfoundation {
namespace impl {
struct KTDataBuilder;
}
namespace data {

class Data : public IKTData {
 public:
  static constexpr size_t kHeaderSize = 16;

  const uint8_t* BytePtr() override { return Bytes(); }
  size_t Length() override { return length_; }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this) + kHeaderSize; }

  // A new block of `length` bytes, not yet filled; owned by the caller.
  static Data* Alloc(uint32_t length);

 protected:
  IKTData* DoCopy() override;

 private:
  friend struct impl::KTDataBuilder;
  explicit Data(uint32_t length) : length_(length) {}
  static void CheckLayout();
  uint32_t length_;
};

}  // namespace data
}  // namespace ktfoundation
