// A block over bytes owned through an allocator.
#pragma once

#include "foundation/data/IKTData.h"

namespace ktfoundation {
namespace data {

class DataWrapper : public IKTData {
 public:
  // The allocator is retained and must not be null.
  DataWrapper(const void* bytes, size_t length, base::IKTAllocator* allocator);

  const uint8_t* BytePtr() override { return bytes_; }
  size_t Length() override { return length_; }

 protected:
  ~DataWrapper() override;
  IKTData* DoCopy() override;

 private:
  base::IKTAllocator* allocator_;
  uint64_t length_;
  const uint8_t* bytes_;
};

}  // namespace data
}  // namespace ktfoundation
