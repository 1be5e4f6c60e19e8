// The system calls whose best form only some systems have. Linux makes a descriptor
// close-on-exec in the call that makes it and closes a range of descriptors in one call; Darwin
// has neither, so each call here uses the better form where the build found it and the form every
// POSIX system has otherwise. None raises: each answers what the system call answers (-1 with
// errno on failure), and the throwing wrappers of Posix and Bsd stand on them.
#pragma once

#include <sys/socket.h>

namespace ktfoundation {
namespace posix {

class Portable {
 public:
  // socket, socketpair, accept and pipe whose new descriptors are close-on-exec. Where that takes
  // two steps, a descriptor that cannot be marked is closed again and the call fails.
  static int Socket(int domain, int type, int protocol);
  static int Socketpair(int domain, int type, int protocol, int ends[2]);
  static int Accept(int fd, sockaddr* address, socklen_t* length);
  static int Pipe(int ends[2]);

  // Closes every descriptor from `first` on; `limit` is the size of the descriptor table. Makes
  // only async-signal-safe calls, so a child may use it between fork and execve.
  static void CloseFrom(int first, int limit);

  // The system's text for an error number, the same in every locale; null for a code it has no
  // text for.
  static const char* ErrorText(int code);
};

}  // namespace posix
}  // namespace ktfoundation
