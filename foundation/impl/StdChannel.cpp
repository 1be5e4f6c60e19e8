/*
 * Serves the process's standard descriptors through one channel each, choosing the system call for
 * a write by what the descriptor refers to. ForDescriptor publishes the channel in gChannels;
 * Reopened finds it there and resets cachedKind_ to -1, so that the next Write asks fstat again.
 */
#include "foundation/impl/StdChannel.h"

#include <unistd.h>

#include "foundation/base/KTStaticInstance.h"
#include "foundation/posix/Posix.h"

namespace ktfoundation {
namespace impl {

namespace {
// The three channels once built; null before.
StdChannel* gChannels[3] = {nullptr, nullptr, nullptr};

template <int fd>
StdChannel* Build() {
  StdChannel* channel = base::KTStaticInstance<StdChannel, int, fd>();
  // Release pairs with the acquire load in Reopened, so that a thread which finds the pointer
  // there also sees the channel fully built.
  __atomic_store_n(&gChannels[fd], channel, __ATOMIC_RELEASE);
  return channel;
}
}  // namespace

StdChannel::StdChannel(int fd) : PosixFileChannel(fd), cachedKind_(-1) {}

StdChannel* StdChannel::ForDescriptor(int fd) {
  switch (fd) {
    case STDIN_FILENO:
      return Build<STDIN_FILENO>();
    case STDOUT_FILENO:
      return Build<STDOUT_FILENO>();
    default:
      return Build<STDERR_FILENO>();
  }
}

void StdChannel::Reopened(int fd) {
  if (fd < 0 || fd > 2) return;
  StdChannel* channel = __atomic_load_n(&gChannels[fd], __ATOMIC_ACQUIRE);
  if (channel != nullptr) __atomic_store_n(&channel->cachedKind_, -1, __ATOMIC_RELAXED);
}

DescriptorKind StdChannel::CurrentKind() {
  int kind = __atomic_load_n(&cachedKind_, __ATOMIC_RELAXED);
  if (kind < 0) {
    kind = static_cast<int>(KindOf(posix::Posix::Fstat(fd_)));
    __atomic_store_n(&cachedKind_, kind, __ATOMIC_RELAXED);
  }
  return static_cast<DescriptorKind>(kind);
}

size_t StdChannel::Write(const void* buffer, size_t length) {
  return WriteSome(fd_, buffer, length, CurrentKind());
}

void StdChannel::Flush() {
  // Asks fstat afresh rather than relying on cachedKind_, and leaves the cache as it is.
  if (IsSyncable(KindOf(posix::Posix::Fstat(fd_)))) posix::Posix::FSync(fd_);
}

}  // namespace impl
}  // namespace ktfoundation
