// The work a thread runs.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace thread {

class IKTRunnable : public IKTType {
 public:
  virtual void Run() = 0;

 protected:
  IKTRunnable() {}
};

}  // namespace thread
}  // namespace ktfoundation
