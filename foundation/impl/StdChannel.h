// The channels over the process's standard descriptors.
#pragma once

#include "foundation/io/PosixFileChannel.h"

namespace ktfoundation {
namespace impl {

// What the descriptor refers to can change under the channel (the environment reopens standard
// output and error on files), so its kind is looked up again after each such change. The channel
// never closes its descriptor.
class StdChannel : public io::PosixFileChannel {
 public:
  explicit StdChannel(int fd);

  size_t Write(const void* buffer, size_t length) override;
  // fsync only where the descriptor refers to a file now.
  void Flush() override;
  // Nothing: the descriptor belongs to the process.
  void Close() override {}

  // The immortal channel over 0, 1 or 2.
  static StdChannel* ForDescriptor(int fd);
  // Tells the channel over `fd`, if one was made, that the descriptor was reopened.
  static void Reopened(int fd);

 private:
  DescriptorKind CurrentKind();

  // -1 while unknown, else a DescriptorKind.
  int cachedKind_;
};

}  // namespace impl
}  // namespace ktfoundation
