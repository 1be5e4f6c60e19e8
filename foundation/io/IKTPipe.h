// A connected pair of channels: what is written to one end is read from the other.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace io {

class IKTChannel;

class IKTPipe : public IKTType {
 public:
  // Neither is retained for the caller.
  virtual IKTChannel* ReadChannel() = 0;
  virtual IKTChannel* WriteChannel() = 0;

  // A new autoreleased pipe over a local stream socket pair.
  static IKTPipe* Pipe();

 protected:
  IKTPipe() {}
};

}  // namespace io
}  // namespace ktfoundation
