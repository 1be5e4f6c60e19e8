// A local server that named pipes connect to.
#pragma once

#include "foundation/io/IKTChannelServer.h"

namespace ktfoundation {
namespace io {

// A listening Unix-domain stream socket bound to a file-system name; Accept answers an
// IKTNamedPipe named like the server. Closing the server removes its socket file, so the name can
// be served again.
class IKTPipeServer : public IKTChannelServer {
 public:
  // StreamServer(name, 0, 0).
  static IKTPipeServer* StreamServer(data::IKTString* name);
  // Binds and listens; buffer sizes of 0 keep the system's, and the accepted pipes inherit them.
  // Autoreleased. KTNullPtr for a null name; KTIllegalArgument "sendBufferSize < 0" or
  // "recvBufferSize < 0"; the name errors of IKTNamedPipe::StreamPipe; KTSysError
  // "bind(%@) failed" with EADDRINUSE when the socket file exists.
  static IKTPipeServer* StreamServer(data::IKTString* name, int sendBufferSize,
                                     int receiveBufferSize);
  // The same as StreamServer: an existing socket file is not removed first.
  static IKTPipeServer* RecreateStreamServer(data::IKTString* name, int sendBufferSize,
                                             int receiveBufferSize);
  // Message servers are not implemented: KTNotYetImplemented.
  static IKTPipeServer* MsgServer(data::IKTString* name);
  static IKTPipeServer* MsgServer(data::IKTString* name, int sendBufferSize, int receiveBufferSize);

 protected:
  IKTPipeServer() {}
};

}  // namespace io
}  // namespace ktfoundation
