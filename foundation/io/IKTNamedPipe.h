// A byte channel to a local server known by a file-system name.
#pragma once

#include "foundation/io/IKTTimeoutChannel.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace io {

// A connected Unix-domain stream socket: the client end, and the server's end of each accepted
// connection. Writing after the peer has gone raises EPIPE, never SIGPIPE; Flush does nothing.
class IKTNamedPipe : public IKTTimeoutChannel {
 public:
  // Accepted by StreamPipe for the message pipes to come; a stream pipe has only the one way of
  // working.
  enum Mode { kDefault = 0 };

  // The socket's buffer sizes as the system keeps them (Linux reports twice what was asked).
  virtual int SendBufferSize() = 0;
  virtual IKTNamedPipe* SendBufferSize(int size) = 0;
  virtual int ReceiveBufferSize() = 0;
  virtual IKTNamedPipe* ReceiveBufferSize(int size) = 0;
  // The name connected to, not retained for the caller.
  virtual data::IKTString* Name() = 0;

  // Connects to the server listening under the name; buffer sizes of 0 keep the system's.
  // Autoreleased. KTNullPtr for a null name; KTException "Invalid Unix Socket name: %@" for a name
  // that is empty, holds U+0000 or needs more than 103 bytes of UTF-8; KTFileNotFound
  // "connect(%@) failed" when nothing listens there.
  static IKTNamedPipe* StreamPipe(data::IKTString* name, Mode mode, int sendBufferSize,
                                  int receiveBufferSize);
  // Message pipes are not implemented: KTNotYetImplemented.
  static IKTNamedPipe* MsgPipe(data::IKTString* name);

 protected:
  IKTNamedPipe() {}
};

}  // namespace io
}  // namespace ktfoundation
