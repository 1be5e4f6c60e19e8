// A pipe server over a listening Unix-domain stream socket.
#pragma once

#include <sys/un.h>

#include "foundation/io/IKTPipeServer.h"

namespace ktfoundation {
namespace io {

// IsOpen and Close hold the object's monitor (KTSynchronized on its address).
class BSDPipeServer : public IKTPipeServer {
 public:
  // Binds the name, applies the buffer sizes and listens, autoreleased. A server that failed to
  // bind holds no descriptor, so it never removes the socket file of the server that owns the
  // name.
  static IKTPipeServer* PipeServer(data::IKTString* name, int sendBufferSize,
                                   int receiveBufferSize);

  IKTChannel* Accept() override;
  bool IsOpen() override;
  // Removes the socket file and closes the socket; an Accept blocked on another thread raises.
  void Close() override;
  data::IKTString* Name() override;

  // Connections waiting to be accepted beyond which clients wait in connect.
  static constexpr int kBacklog = 5;

 protected:
  BSDPipeServer();
  ~BSDPipeServer() override;

 private:
  sockaddr_un address_;
  // -1 unless the socket is bound to the address.
  int fd_;
};

}  // namespace io
}  // namespace ktfoundation
