/*
 * Wraps the system's read, write and close for descriptors. WriteAll loops over WriteSome, which
 * repeats WriteOnce after a signal, and WriteOnce picks the call by the kind that KindOf derives
 * from a stat record. ReadUpTo is built on ReadSome in the same way, and failures are raised as
 * PosixError.
 */
#include "foundation/impl/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

#include "foundation/posix/Portable.h"
#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace impl {

using system::PosixError;

namespace {

ssize_t WriteOnce(int fd, const void* buffer, size_t length, DescriptorKind kind) {
  switch (kind) {
    case DescriptorKind::kSocket:
      return posix::Portable::Send(fd, buffer, length, 0);
    case DescriptorKind::kPipe:
      return posix::Portable::Write(fd, buffer, length);
    default:
      return write(fd, buffer, length);
  }
}

}  // namespace

DescriptorKind KindOf(const struct stat& record) {
  if (S_ISSOCK(record.st_mode)) return DescriptorKind::kSocket;
  if (S_ISFIFO(record.st_mode)) return DescriptorKind::kPipe;
  if (S_ISCHR(record.st_mode)) return DescriptorKind::kDevice;
  // Whatever is left counts as a file, folders and block devices included.
  return DescriptorKind::kFile;
}

size_t ReadSome(int fd, void* buffer, size_t length) {
  ssize_t count;
  do {
    count = read(fd, buffer, length);
  } while (count == -1 && errno == EINTR);
  if (count == -1) PosixError::Throw("read");
  return static_cast<size_t>(count);
}

size_t ReadUpTo(int fd, void* buffer, size_t length) {
  char* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < length) {
    const size_t count = ReadSome(fd, bytes + done, length - done);
    // Zero means the end, not an error: asking for 4096 bytes and getting 1000, then 0, answers
    // 1000.
    if (count == 0) break;
    done += count;
  }
  return done;
}

size_t WriteSome(int fd, const void* buffer, size_t length, DescriptorKind kind) {
  ssize_t count;
  do {
    count = WriteOnce(fd, buffer, length, kind);
  } while (count == -1 && errno == EINTR);
  if (count == -1) PosixError::Throw("write");
  return static_cast<size_t>(count);
}

// When this raises, earlier rounds may already have written part of the buffer, and the caller
// isn't told how much.
void WriteAll(int fd, const void* buffer, size_t length, DescriptorKind kind) {
  const char* bytes = static_cast<const char*>(buffer);
  while (length > 0) {
    const size_t count = WriteSome(fd, bytes, length, kind);
    // A write that takes nothing would loop for ever; report it as the failure it is.
    if (count == 0) PosixError::Throw("write", EIO);
    // A write may take only part of the bytes; the next round goes on behind them.
    bytes += count;
    length -= count;
  }
}

ScopedDescriptor::~ScopedDescriptor() {
  // After Release the value is -1 and the new holder does the closing.
  if (fd_ != -1) close(fd_);
}

}  // namespace impl
}  // namespace ktfoundation
