// The file channel over a descriptor of its own.
#pragma once

#include "foundation/impl/descriptor_io.h"
#include "foundation/io/IKTFileChannel.h"

namespace ktfoundation {
namespace io {

class PosixFileChannel : public IKTFileChannel {
 public:
  // Opens the path with the mode's flags (IKTFileChannel::Mode), close-on-exec.
  PosixFileChannel(data::IKTString* path, int mode);
  // Over the descriptor, or over a close-on-exec duplicate of it; the channel owns what it holds.
  PosixFileChannel(int fd, bool duplicate);

  // Interrupted calls are retried; a write to a socket or pipe whose reader has gone raises
  // EPIPE, never SIGPIPE.
  size_t Read(void* buffer, size_t length) override;
  size_t Write(const void* buffer, size_t length) override;
  // fsync for files; nothing for sockets, pipes and terminals, which hold nothing to sync.
  void Flush() override;
  void Close() override;
  int OSHandle() override { return fd_; }

  long long Position() override;
  IKTFileChannel* Position(long long offset, Offset whence) override;
  long long Size() override;
  IKTFileChannel* Truncate(long long length) override;

  // The open flags of a mode.
  static int OpenFlags(int mode);

 protected:
  ~PosixFileChannel() override;
  // Over a descriptor of the process that the channel never closes (the standard channels).
  explicit PosixFileChannel(int fd);

  int fd_;
  impl::DescriptorKind kind_;
};

}  // namespace io
}  // namespace ktfoundation
