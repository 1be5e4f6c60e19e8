/*
 * Builds whole-buffer transfers on the virtual Read and Write, which may move fewer bytes than
 * asked, and hands out the channels over standard or given descriptors.
 */
#include "foundation/io/IKTChannel.h"

#include <unistd.h>

#include <cerrno>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTData.h"
#include "foundation/impl/StdChannel.h"
#include "foundation/io/KTEndOfFile.h"
#include "foundation/io/PosixFileChannel.h"
#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace io {

using base::KTAssert;

void IKTChannel::Flush() {}

void IKTChannel::ReadFully(void* buffer, size_t length) {
  // Returns before the block check and without a Read, so an empty request succeeds even at the
  // end of the stream.
  if (length == 0) return;
  KTAssert::CheckBlock(buffer, length);
  char* bytes = static_cast<char*>(buffer);
  for (;;) {
    const size_t count = Read(bytes, length);
    // Bytes that came before the end stay in the buffer, but the exception does not tell how many.
    if (count == 0) KTEndOfFile::Throw("<End Of File>");
    if (count >= length) return;
    // Moves past what has come: if 4 of 10 bytes arrived, the next Read asks for 6 at offset 4.
    bytes += count;
    length -= count;
  }
}

void IKTChannel::WriteFully(const void* buffer, size_t length) {
  KTAssert::CheckBlock(buffer, length);
  const char* bytes = static_cast<const char*>(buffer);
  while (length > 0) {
    const size_t count = Write(bytes, length);
    // A channel that takes nothing would be asked for ever.
    if (count == 0) system::PosixError::Throw("write", EIO);
    bytes += count;
    length -= count;
  }
}

size_t IKTChannel::WriteData(data::IKTData* data) {
  KTAssert::CheckNotNull(data);
  // May take only part of the block; WriteFully is the call that repeats until all is gone.
  return Write(data->BytePtr(), data->Length());
}

IKTChannel* IKTChannel::StdInput() { return impl::StdChannel::ForDescriptor(STDIN_FILENO); }
IKTChannel* IKTChannel::StdOutput() { return impl::StdChannel::ForDescriptor(STDOUT_FILENO); }
IKTChannel* IKTChannel::StdError() { return impl::StdChannel::ForDescriptor(STDERR_FILENO); }

IKTChannel* IKTChannel::Wrap(int fd, bool duplicate) {
  return IKTType::AutoRelease(new PosixFileChannel(fd, duplicate));
}

}  // namespace io
}  // namespace ktfoundation
