// A byte block over a memory mapping of a file.
#pragma once

#include "foundation/data/IKTData.h"
#include "foundation/io/IKTFileChannel.h"

namespace ktfoundation {
namespace io {

class PosixMappedMemory : public data::IKTData {
 public:
  // Maps `length` bytes from `offset` of the descriptor's file; raises "mmap() failed".
  PosixMappedMemory(int fd, IKTFileChannel::MapMode mode, long long offset, size_t length);

  const uint8_t* BytePtr() override { return start_; }
  size_t Length() override { return length_; }

 protected:
  // Unmaps the range.
  ~PosixMappedMemory() override;
  // A read-only mapping answers itself; the others a new block with a copy of the bytes, since
  // what they map can still change.
  IKTData* DoCopy() override;

 private:
  int32_t mode_;
  uint8_t* start_;
  uint64_t length_;
};

}  // namespace io
}  // namespace ktfoundation
