#include "foundation/io/BSDPipeServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/impl/descriptor_io.h"
#include "foundation/io/BSDNamedPipe.h"
#include "foundation/net/Bsd.h"
#include "foundation/posix/Posix.h"
#include "foundation/thread/KTSynchronized.h"

namespace ktfoundation {
namespace io {

using data::IKTString;
using net::Bsd;

BSDPipeServer::BSDPipeServer() : fd_(-1) { memset(&address_, 0, sizeof address_); }

BSDPipeServer::~BSDPipeServer() {
  impl::KTProtector::Guard("virtual ktfoundation::io::BSDPipeServer::~BSDPipeServer()",
                           [this] { Close(); });
}

IKTPipeServer* BSDPipeServer::PipeServer(IKTString* name, int sendBufferSize,
                                         int receiveBufferSize) {
  base::KTRef<BSDPipeServer> server = base::KTRef<BSDPipeServer>::Adopt(new BSDPipeServer);
  server->address_ = BSDNamedPipe::MakeAddress(name);
  const int fd = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  try {
    Bsd::Bind(fd, reinterpret_cast<const sockaddr*>(&server->address_),
              static_cast<int>(sizeof server->address_));
  } catch (...) {
    // The name belongs to whoever bound it; this server must not remove its file.
    Bsd::TryClose(fd);
    throw;
  }
  // From here the socket file is this server's: a failure below removes it with the server.
  server->fd_ = fd;
  BSDNamedPipe::ApplySockOpts(fd, sendBufferSize, receiveBufferSize);
  Bsd::Listen(fd, kBacklog);
  return server.AutoRelease();
}

IKTChannel* BSDPipeServer::Accept() {
  // The wait happens outside the monitor, so that Close can end it, and on a descriptor of its
  // own, so that a Close meanwhile cannot hand the number to some other file.
  int listening = -1;
  {
    thread::KTSynchronized lock(this);
    if (fd_ != -1) listening = posix::Posix::Dup(fd_);
  }
  impl::ScopedDescriptor owned(listening);
  sockaddr_un peer;
  int length = static_cast<int>(sizeof peer);
  impl::ScopedDescriptor connection(
      Bsd::Accept(listening, reinterpret_cast<sockaddr*>(&peer), &length));
  IKTString* name = Name();
  // The pipe's constructor owns the descriptor from its first line (it closes it when it fails);
  // a failure before that, its allocation included, leaves it to `connection`.
  return IKTType::AutoRelease(new BSDNamedPipe(name, connection.Release()));
}

bool BSDPipeServer::IsOpen() {
  thread::KTSynchronized lock(this);
  return fd_ != -1;
}

void BSDPipeServer::Close() {
  thread::KTSynchronized lock(this);
  if (fd_ == -1) return;
  unlink(address_.sun_path);
  // Closing alone leaves an accept that waits on another thread waiting; shutting the socket
  // down first wakes it.
  shutdown(fd_, SHUT_RDWR);
  Bsd::TryClose(fd_);
  fd_ = -1;
}

IKTString* BSDPipeServer::Name() { return IKTString::UTF8String(address_.sun_path); }

}  // namespace io
}  // namespace ktfoundation
