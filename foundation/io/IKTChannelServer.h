// A server that hands out one channel per accepted connection.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace io {

class IKTChannel;

class IKTChannelServer : public IKTType {
 public:
  // Waits for the next connection; its channel, autoreleased.
  virtual IKTChannel* Accept() = 0;
  virtual bool IsOpen() = 0;
  // Stops serving; later calls do nothing. An Accept waiting on another thread raises.
  virtual void Close() = 0;
  // The name clients connect to, autoreleased.
  virtual data::IKTString* Name() = 0;

 protected:
  IKTChannelServer() {}
};

}  // namespace io
}  // namespace ktfoundation
