#include "foundation/io/IKTPipeServer.h"

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNotYetImplemented.h"
#include "foundation/io/BSDPipeServer.h"

namespace ktfoundation {
namespace io {

IKTPipeServer* IKTPipeServer::StreamServer(data::IKTString* name) {
  base::KTAssert::CheckNotNull(name);
  return BSDPipeServer::PipeServer(name, 0, 0);
}

IKTPipeServer* IKTPipeServer::StreamServer(data::IKTString* name, int sendBufferSize,
                                           int receiveBufferSize) {
  base::KTAssert::CheckNotNull(name);
  if (sendBufferSize < 0) base::KTIllegalArgument::Throw("sendBufferSize < 0");
  if (receiveBufferSize < 0) base::KTIllegalArgument::Throw("recvBufferSize < 0");
  return BSDPipeServer::PipeServer(name, sendBufferSize, receiveBufferSize);
}

IKTPipeServer* IKTPipeServer::RecreateStreamServer(data::IKTString* name, int sendBufferSize,
                                                   int receiveBufferSize) {
  return StreamServer(name, sendBufferSize, receiveBufferSize);
}

IKTPipeServer* IKTPipeServer::MsgServer(data::IKTString*) {
  base::KTNotYetImplemented::Throw(
      "static ktfoundation::io::IKTPipeServer *ktfoundation::io::IKTPipeServer::MsgServer("
      "ktfoundation::data::IKTString *)");
}

IKTPipeServer* IKTPipeServer::MsgServer(data::IKTString*, int, int) {
  base::KTNotYetImplemented::Throw(
      "static ktfoundation::io::IKTPipeServer *ktfoundation::io::IKTPipeServer::MsgServer("
      "ktfoundation::data::IKTString *, int, int)");
}

}  // namespace io
}  // namespace ktfoundation
