// A channel whose reads and writes give up after a time limit.
#pragma once

#include "foundation/io/IKTChannel.h"

namespace ktfoundation {
namespace io {

class IKTTimeoutChannel : public IKTChannel {
 public:
  // Seconds; 0 means no limit.
  virtual double GetTimeout() = 0;
  // KTIllegalArgument "timeout < 0" for a negative value. A read or write that outlasts the limit
  // raises KTTimeOut and leaves the channel closed.
  virtual IKTTimeoutChannel* SetTimeout(double seconds) = 0;

 protected:
  IKTTimeoutChannel() {}
};

}  // namespace io
}  // namespace ktfoundation
