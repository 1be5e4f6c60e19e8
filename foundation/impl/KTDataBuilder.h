// Builds a byte block in place in a heap block of 16 header bytes and `capacity` data bytes.
#pragma once

#include <cstdint>

#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace data {
class IKTData;
}
namespace impl {

// The user allocates `block` with KTMalloc::Malloc(capacity + 16), sets `capacity` and fills the
// data bytes after the first 16.
struct KTDataBuilder {
  KTDataBuilder() = default;
  ~KTDataBuilder();
  KTDataBuilder(const KTDataBuilder&) = delete;
  KTDataBuilder& operator=(const KTDataBuilder&) = delete;

  uint8_t* DataBytes() { return static_cast<uint8_t*>(block) + 16; }

  // The block becomes a data object of `length` bytes, which the caller owns; KTOutOfRange when
  // the length exceeds the capacity. The builder no longer holds the block afterwards.
  base::KTRef<data::IKTData> CreateData(uint32_t length);
  data::IKTData* ToData(uint32_t length);

  uint32_t capacity = 0;
  void* block = nullptr;
};

}  // namespace impl
}  // namespace ktfoundation
