#include "foundation/io/PosixFileChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTString.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace io {

using posix::Posix;
using system::PosixError;

namespace {

// New regular files are readable and writable by everyone the umask lets through.
constexpr unsigned short kFileMode = 0666;

}  // namespace

int PosixFileChannel::OpenFlags(int mode) {
  int flags = O_CLOEXEC;
  const int access = mode & (kRead | kWrite);
  flags |= access == (kRead | kWrite) ? O_RDWR : access == kWrite ? O_WRONLY : O_RDONLY;
  if (mode & kAppend) flags |= O_APPEND;
  if (mode & kTruncate) flags |= O_TRUNC;
  if (mode & kCreateNew) {
    flags |= O_CREAT | O_EXCL;
  } else if (mode & kCreate) {
    flags |= O_CREAT;
  }
  return flags;
}

PosixFileChannel::PosixFileChannel(data::IKTString* path, int mode)
    : fd_(-1), kind_(impl::DescriptorKind::kFile) {
  base::KTAssert::CheckNotNull(path);
  fd_ = Posix::Open(Posix::Text(path), OpenFlags(mode), kFileMode);
  try {
    // A path may name a pipe as well as a file.
    kind_ = impl::KindOf(Posix::Fstat(fd_));
    if (mode & kNoCache) {
      char call[64];
      const int code = posix::Portable::AvoidCache(fd_, call, sizeof call);
      if (code != 0) PosixError::Throw(code, "%s failed", call);
    }
  } catch (...) {
    close(fd_);
    fd_ = -1;
    throw;
  }
}

PosixFileChannel::PosixFileChannel(int fd, bool duplicate)
    : fd_(duplicate ? Posix::Dup(fd) : fd), kind_(impl::DescriptorKind::kFile) {
  try {
    kind_ = impl::KindOf(Posix::Fstat(fd_));
  } catch (...) {
    close(fd_);
    fd_ = -1;
    throw;
  }
}

PosixFileChannel::PosixFileChannel(int fd) : fd_(fd), kind_(impl::DescriptorKind::kFile) {}

PosixFileChannel::~PosixFileChannel() { PosixFileChannel::Close(); }

size_t PosixFileChannel::Read(void* buffer, size_t length) {
  return impl::ReadSome(fd_, buffer, length);
}

size_t PosixFileChannel::Write(const void* buffer, size_t length) {
  return impl::WriteSome(fd_, buffer, length, kind_);
}

void PosixFileChannel::Flush() {
  if (impl::IsSyncable(kind_)) Posix::FSync(fd_);
}

void PosixFileChannel::Close() {
  if (fd_ == -1) return;
  close(fd_);
  fd_ = -1;
}

long long PosixFileChannel::Position() { return Posix::Lseek(fd_, 0, SEEK_CUR); }

IKTFileChannel* PosixFileChannel::Position(long long offset, Offset whence) {
  const int from = whence == kFromCurrent ? SEEK_CUR : whence == kFromEnd ? SEEK_END : SEEK_SET;
  Posix::Lseek(fd_, offset, from);
  return this;
}

long long PosixFileChannel::Size() { return Posix::Fstat(fd_).st_size; }

IKTFileChannel* PosixFileChannel::Truncate(long long length) {
  Posix::Ftruncate(fd_, length);
  return this;
}

}  // namespace io
}  // namespace ktfoundation
