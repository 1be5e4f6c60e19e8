// A pipe over a Unix-domain stream socket pair.
#pragma once

#include "foundation/io/IKTPipe.h"

namespace ktfoundation {
namespace io {

// Each end only goes one way: the read end never sends and the write end never receives. Both are
// close-on-exec, and writing after the read end has gone raises EPIPE instead of SIGPIPE.
class PosixPipe : public IKTPipe {
 public:
  PosixPipe();

  IKTChannel* ReadChannel() override { return read_; }
  IKTChannel* WriteChannel() override { return write_; }

 protected:
  ~PosixPipe() override;

 private:
  IKTChannel* read_;
  IKTChannel* write_;
};

}  // namespace io
}  // namespace ktfoundation
