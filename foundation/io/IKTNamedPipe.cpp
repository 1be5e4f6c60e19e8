/*
 * Hands out stream pipes as autoreleased BSDNamedPipe objects, already connected when they are
 * returned, and refuses message pipes by raising.
 */
#include "foundation/io/IKTNamedPipe.h"

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTNotYetImplemented.h"
#include "foundation/io/BSDNamedPipe.h"

namespace ktfoundation {
namespace io {

IKTNamedPipe* IKTNamedPipe::StreamPipe(data::IKTString* name, Mode mode, int sendBufferSize,
                                       int receiveBufferSize) {
  base::KTAssert::CheckNotNull(name);
  return IKTType::AutoRelease(new BSDNamedPipe(name, mode, sendBufferSize, receiveBufferSize));
}

IKTNamedPipe* IKTNamedPipe::MsgPipe(data::IKTString*) {
  // The function has no return statement, so it relies on Throw never coming back.
  base::KTNotYetImplemented::Throw(
      "static ktfoundation::io::IKTNamedPipe *ktfoundation::io::IKTNamedPipe::MsgPipe("
      "ktfoundation::data::IKTString *)");
}

}  // namespace io
}  // namespace ktfoundation
