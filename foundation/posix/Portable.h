// The system calls whose best form only some systems have, or that systems spell differently.
// Linux makes a descriptor close-on-exec in the call that makes it and closes a range of
// descriptors in one call; Darwin has neither, so each call here uses the better form where the
// build found it and the form every POSIX system has otherwise, or Darwin's spelling where Darwin
// has its own. None raises: each answers what the system call answers (-1 with errno on failure),
// and the throwing wrappers of Posix and Bsd stand on them.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <ctime>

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

  // send and write that never raise SIGPIPE: a peer or reader that has gone answers EPIPE. A send
  // takes MSG_NOSIGNAL where the system has it. Otherwise, and for every write, SIGPIPE is held
  // back for the calling thread during the call and one that the call raised is taken off the
  // thread again, so the process's own handling of the signal stays as it was (ignoring it
  // process-wide would reach every child as well).
  static ssize_t Send(int fd, const void* buffer, size_t length, int flags);
  static ssize_t Write(int fd, const void* buffer, size_t length);

  // Keeps the descriptor's data out of the system's cache as far as the system can: F_NOCACHE
  // where it has it, otherwise the advice that the data is used once, otherwise nothing. Answers
  // 0, or the failure's error number with the call that failed written to `call` for messages
  // ("posix_fadvise(7, 5)").
  static int AvoidCache(int fd, char* call, size_t room);

  // For a caller that holds the stream's lock (flockfile): writes out what the stream holds;
  // forgets what it read ahead and its end-of-file and error marks.
  static int FlushLocked(FILE* stream);
  static void DiscardLocked(FILE* stream);

  // When the file's data last changed, to the nanosecond.
  static timespec ModificationTime(const struct stat& record);
};

}  // namespace posix
}  // namespace ktfoundation
