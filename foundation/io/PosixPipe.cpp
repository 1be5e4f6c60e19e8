#include "foundation/io/PosixPipe.h"

#include <sys/socket.h>
#include <unistd.h>

#include "foundation/io/PosixFileChannel.h"
#include "foundation/net/Bsd.h"
#include "foundation/posix/Posix.h"

namespace ktfoundation {
namespace io {

using net::Bsd;

namespace {
// The channel owns the descriptor from its constructor on and closes it when it fails to build.
IKTChannel* ChannelOver(int& fd) {
  const int owned = fd;
  fd = -1;
  return new PosixFileChannel(owned, false);
}
}  // namespace

PosixPipe::PosixPipe() : read_(nullptr), write_(nullptr) {
  int readEnd = -1;
  int writeEnd = -1;
  posix::Posix::Socketpair(readEnd, writeEnd, AF_UNIX, SOCK_STREAM, 0);
  try {
    read_ = ChannelOver(readEnd);
    write_ = ChannelOver(writeEnd);
    Bsd::Shutdown(write_->OSHandle(), Bsd::kShutdownReceive);
    Bsd::Shutdown(read_->OSHandle(), Bsd::kShutdownSend);
  } catch (...) {
    if (writeEnd != -1) close(writeEnd);
    IKTType::Release(read_);
    IKTType::Release(write_);
    throw;
  }
}

PosixPipe::~PosixPipe() {
  IKTType::Release(read_);
  IKTType::Release(write_);
}

}  // namespace io
}  // namespace ktfoundation
