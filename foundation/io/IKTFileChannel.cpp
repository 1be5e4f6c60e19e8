/*
 * Ties the abstract file channel to its POSIX classes: Create opens a PosixFileChannel, and Map
 * builds a mapping over whatever descriptor OSHandle answers at that moment.
 */
#include "foundation/io/IKTFileChannel.h"

#include "foundation/base/KTAssert.h"
#include "foundation/io/PosixFileChannel.h"
#include "foundation/io/PosixMappedMemory.h"

namespace ktfoundation {
namespace io {

base::KTRef<IKTFileChannel> IKTFileChannel::Create(data::IKTString* path, int mode) {
  base::KTAssert::CheckNotNull(path);
  // Owned by the returned KTRef, not autoreleased as Map's result is.
  return base::KTRef<IKTFileChannel>::Adopt(new PosixFileChannel(path, mode));
}

data::IKTData* IKTFileChannel::Map(MapMode mode, long long offset, size_t length) {
  return IKTType::AutoRelease(new PosixMappedMemory(OSHandle(), mode, offset, length));
}

}  // namespace io
}  // namespace ktfoundation
