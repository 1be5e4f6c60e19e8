// Reads and writes on descriptors as channels and files need them: interrupted calls are retried
// and no write raises SIGPIPE.
#pragma once

#include <sys/stat.h>

#include <cstddef>

namespace ktfoundation {
namespace impl {

// What a descriptor refers to, as far as writing and syncing it differ.
enum class DescriptorKind {
  kFile,    // regular files, folders, block devices: fsync applies
  kSocket,  // written with posix::Portable::Send
  kPipe,    // written with posix::Portable::Write
  kDevice,  // terminals and other character devices
};

DescriptorKind KindOf(const struct stat& record);
// Whether fsync means anything for the kind.
inline bool IsSyncable(DescriptorKind kind) { return kind == DescriptorKind::kFile; }

// One read, retried after EINTR; 0 at the end. Raises "read() failed <%d: %s>".
size_t ReadSome(int fd, void* buffer, size_t length);
// Reads until `length` bytes have come or the end is reached; answers the bytes read.
size_t ReadUpTo(int fd, void* buffer, size_t length);
// One write, retried after EINTR; a reader that went away gives EPIPE, never SIGPIPE. Raises
// "write() failed <%d: %s>".
size_t WriteSome(int fd, const void* buffer, size_t length, DescriptorKind kind);
// Writes every byte or raises.
void WriteAll(int fd, const void* buffer, size_t length, DescriptorKind kind);

// Closes the descriptor it holds when it goes, ignoring the result.
class ScopedDescriptor {
 public:
  explicit ScopedDescriptor(int fd) : fd_(fd) {}
  ~ScopedDescriptor();
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

  int Get() const { return fd_; }
  // Hands the descriptor over: it is no longer closed here.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace impl
}  // namespace ktfoundation
