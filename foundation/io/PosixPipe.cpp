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
// Hands the descriptor over: it is the caller's no more.
int Take(int& fd) {
  const int taken = fd;
  fd = -1;
  return taken;
}

// The channel owns the descriptor from its constructor on and closes it when it fails to build.
// The descriptor is taken only once the channel's memory is there: a failed allocation leaves it
// to the caller.
IKTChannel* ChannelOver(int& fd) { return new PosixFileChannel(Take(fd), false); }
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
    if (readEnd != -1) close(readEnd);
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
