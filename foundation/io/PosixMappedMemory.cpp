#include "foundation/io/PosixMappedMemory.h"

#include <sys/mman.h>

#include "foundation/posix/Posix.h"

namespace ktfoundation {
namespace io {

namespace {
int Protection(IKTFileChannel::MapMode mode) {
  return mode == IKTFileChannel::kMapReadOnly ? PROT_READ : PROT_READ | PROT_WRITE;
}
int Sharing(IKTFileChannel::MapMode mode) {
  return mode == IKTFileChannel::kMapPrivate ? MAP_PRIVATE : MAP_SHARED;
}
}  // namespace

PosixMappedMemory::PosixMappedMemory(int fd, IKTFileChannel::MapMode mode, long long offset,
                                     size_t length)
    : mode_(mode),
      start_(static_cast<uint8_t*>(
          posix::Posix::Mmap(nullptr, length, Protection(mode), Sharing(mode), fd, offset))),
      length_(length) {}

PosixMappedMemory::~PosixMappedMemory() { munmap(start_, length_); }

data::IKTData* PosixMappedMemory::DoCopy() {
  if (mode_ == IKTFileChannel::kMapReadOnly) return IKTType::Retain(this);
  return IKTData::DoCopy();
}

}  // namespace io
}  // namespace ktfoundation
