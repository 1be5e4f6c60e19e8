// An immutable block of bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/KTRef.h"
#include "foundation/util/IKTCloning.h"
#include "foundation/util/KTRange.h"

namespace ktfoundation {
namespace base {
class IKTAllocator;
}
namespace data {

class IKTData : public util::IKTCloning {
 public:
  virtual const uint8_t* BytePtr() = 0;
  virtual size_t Length() = 0;

  // Equal lengths and bytes.
  bool Equals(IKTType* other) override;
  // The PJW hash of the first 16 bytes at most.
  uint32_t Hash() override;
  // "<%& %#p> { length = %u, bytes = 0x...}": all bytes below 24, else the first 16, " ... " and
  // the last 8.
  void Describe(IKTStringAppender& out) override;

  base::KTRef<IKTData> Copy() { return base::KTRef<IKTData>::Adopt(DoCopy()); }
  void GetBytes(void* out);
  // KTOutOfRange for a range outside the block.
  void GetBytes(void* out, util::KTRange range);
  IKTData* SubData(util::KTRange range);

  // A copy of the bytes; blocks of 128 KiB and more go to page-aligned memory of their own.
  static base::KTRef<IKTData> Create(const void* bytes, size_t length);
  static IKTData* Data(const void* bytes, size_t length);
  // Takes over the bytes without copying; they go back to the allocator (retained, not null)
  // when the block is destroyed, or at once when the block cannot be made (KTOutOfMemory).
  static base::KTRef<IKTData> CreateWrapper(const void* bytes, size_t length,
                                            base::IKTAllocator* allocator);
  static IKTData* Wrap(const void* bytes, size_t length, base::IKTAllocator* allocator);

  // Blocks this long or longer are made as wrappers over page-aligned memory.
  static constexpr size_t kLargeBlock = 0x20000;

 protected:
  IKTData() {}
  // A new block with a copy of the bytes.
  IKTData* DoCopy() override;
};

}  // namespace data
}  // namespace ktfoundation
