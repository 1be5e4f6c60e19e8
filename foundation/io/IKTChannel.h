// A byte stream over one operating-system descriptor.
#pragma once

#include <cstddef>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTData;
}
namespace io {

// Channels take no lock: one reader and one writer may use the two ends of a pipe from two
// threads, but two threads must not share one channel without their own locking.
class IKTChannel : public IKTType {
 public:
  // At most `length` bytes; 0 at the end of the stream.
  virtual size_t Read(void* buffer, size_t length) = 0;
  // The bytes that one write took, possibly fewer than `length`.
  virtual size_t Write(const void* buffer, size_t length) = 0;
  // Nothing by default.
  virtual void Flush();
  // Closes the descriptor; later calls do nothing. Never raises.
  virtual void Close() = 0;
  // The descriptor, -1 once closed.
  virtual int OSHandle() = 0;

  // Reads until exactly `length` bytes have come; KTEndOfFile "<End Of File>" when the stream
  // ends first.
  void ReadFully(void* buffer, size_t length);
  // Writes until every byte has gone.
  void WriteFully(const void* buffer, size_t length);
  // One Write of the block's bytes; answers what that write took.
  size_t WriteData(data::IKTData* data);

  // The process's channels over descriptors 0, 1 and 2: immortal, built on first use, never
  // duplicated or closed.
  static IKTChannel* StdInput();
  static IKTChannel* StdOutput();
  static IKTChannel* StdError();
  // An autoreleased channel over the descriptor, or over a close-on-exec duplicate of it; the
  // channel closes what it holds when it is destroyed.
  static IKTChannel* Wrap(int fd, bool duplicate);

 protected:
  IKTChannel() {}
};

}  // namespace io
}  // namespace ktfoundation
