// A named pipe over a Unix-domain stream socket.
#pragma once

#include <sys/un.h>

#include "foundation/io/IKTNamedPipe.h"

namespace ktfoundation {
namespace system {
class KTSysError;
}
namespace io {

class BSDNamedPipe : public IKTNamedPipe {
 public:
  // Connects to the name and applies the buffer sizes. On failure nothing is left open.
  BSDNamedPipe(data::IKTString* name, Mode mode, int sendBufferSize, int receiveBufferSize);
  // The server's end of an accepted connection; owns the descriptor, and closes it when it fails
  // to build.
  BSDNamedPipe(data::IKTString* name, int fd);

  // One receive or send each; an expired time limit closes the pipe and raises KTTimeOut
  // "Pipe operation timed out".
  size_t Read(void* buffer, size_t length) override;
  size_t Write(const void* buffer, size_t length) override;
  void Close() override;
  int OSHandle() override { return fd_; }
  double GetTimeout() override;
  IKTTimeoutChannel* SetTimeout(double seconds) override;
  int SendBufferSize() override;
  IKTNamedPipe* SendBufferSize(int size) override;
  int ReceiveBufferSize() override;
  IKTNamedPipe* ReceiveBufferSize(int size) override;
  data::IKTString* Name() override { return name_; }

  // The socket address of a name: at most 103 bytes of UTF-8, as on every system the library
  // runs on. KTException "Invalid Unix Socket name: %@" for a longer name, an empty one, or one
  // that holds U+0000 (which would name something else than the file).
  static sockaddr_un MakeAddress(data::IKTString* name);
  // Sizes above 0 are set; writes never raise SIGPIPE whatever is passed.
  static void ApplySockOpts(int fd, int sendBufferSize, int receiveBufferSize);

 protected:
  ~BSDNamedPipe() override;

 private:
  // Called inside the handler of the error: a time-out closes the pipe and raises KTTimeOut, any
  // other error goes on unchanged.
  [[noreturn]] void HandleIOException(const system::KTSysError& error);

  data::IKTString* name_;
  int fd_;
};

}  // namespace io
}  // namespace ktfoundation
