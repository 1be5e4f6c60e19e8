// Thin wrappers of the system calls: each raises on failure, so callers never test results.
#pragma once

#include <dirent.h>
#include <fts.h>
#include <sys/event.h>
#include <sys/stat.h>
// statfs: Linux declares it in a header of its own, Darwin beside the mount calls.
#if __has_include(<sys/statfs.h>)
#include <sys/statfs.h>
#else
#include <sys/mount.h>
#include <sys/param.h>
#endif
#include <sys/time.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace posix {

// Unless said otherwise a wrapper fails when the call answers -1 and answers the call's result
// otherwise. Failures raise through system::PosixError with errno: "%s() failed <%d: %s>" with
// the call's name, or the message given for the wrapper followed by " <%d: %s>". The dynamic
// loading and process-information wrappers raise plain base::KTException instead, and the
// kernel-event queue ones base::KTUnsupportedOperation where the system has no such queue.
class Posix {
 public:
  // The size of the path buffers of the library: at most kPathBufferSize - 1 bytes of path.
  static constexpr size_t kPathBufferSize = 1024;

  // Descriptors. Every descriptor these make is close-on-exec (dup2 alone leaves its copy
  // inheritable, as a child's standard streams need).
  static int Dup(int fd);
  static int Dup2(int from, int to);
  // Never raises: -1 on failure.
  static int TryDup(int fd);
  // Waits on through signals.
  static int FLock(int fd, int operation);
  static int FSync(int fd);
  static int Fcntl(int fd, int command, int argument);
  static int Close(int fd);
  static int Open(const char* path, int flags, unsigned short mode);
  static int64_t Lseek(int fd, int64_t offset, int whence);
  static void Ftruncate(int fd, int64_t length);
  static void Pipe(int& readEnd, int& writeEnd);
  static void Socketpair(int& first, int& second, int domain, int type, int protocol);
  // One call each; a partial write is not retried.
  static ssize_t Read(int fd, void* buffer, size_t length);
  static ssize_t Write(int fd, const void* buffer, size_t length);

  // Files and folders.
  static void Link(const char* from, const char* to);
  static void Symlink(const char* target, const char* link);
  // The length of the link's text, copied into the buffer without a NUL; a text longer than
  // `size` raises ENAMETOOLONG "path too long: '%s'" instead of being cut.
  static int Readlink(const char* path, char* buffer, size_t size);
  static void Unlink(const char* path);
  static void Rename(const char* from, const char* to);
  static struct stat Stat(const char* path);
  static struct stat Lstat(const char* path);
  static struct stat Fstat(int fd);
  // False only for ENOENT; any other failure raises.
  static bool Exists(const char* path);
  // The resolved path into the caller's kPathBufferSize bytes; a longer one raises ENAMETOOLONG
  // "path too long: '%s'".
  static void Realpath(const char* path, char* resolved);
  // The string's UTF-8 text and a NUL into the caller's kPathBufferSize bytes; a text that does
  // not fit raises ENAMETOOLONG "path too long: '%@'", one that holds U+0000 as Text does.
  static void Makepath(data::IKTString* path, char* buffer);
  // The UTF-8 text of a path, argument, variable or mode on its way to the system, valid until
  // the current pool drains. The system reads such a text up to its first NUL only, so a string
  // that holds U+0000 is refused with EINVAL "text holds U+0000: '%@'"; null raises KTNullPtr.
  static const char* Text(data::IKTString* text);
  static struct statfs Statfs(const char* path);
  static void Mkdir(const char* path, unsigned short mode);
  static int Rmdir(const char* path);
  static int Chdir(const char* path);
  static void Getcwd(char* buffer, size_t size);
  static int Chroot(const char* path);
  static DIR* Opendir(const char* path);
  // True when an entry was read into `entry`, false at the end.
  static bool Readdir(DIR* stream, struct dirent* entry);
  static FTS* Fts_open(char* const* paths, int options,
                       int (*compare)(const FTSENT**, const FTSENT**));
  // Null at the end of the walk; an entry the walk could not read raises with its own error.
  static FTSENT* Fts_read(FTS* walk);
  static FTSENT* Fts_children(FTS* walk, int options);
  static int Fts_close(FTS* walk);

  // Dynamic loading.
  static void* Dlopen(const char* path, int flags);
  // In the default search order.
  static void* Dlsym(const char* symbol);
  static void* Dlsym(void* handle, const char* symbol);
  static int Dlclose(void* handle);

  // The process.
  static void Setenv(const char* name, const char* value, int overwrite);
  static char** GetEnviron();
  static char** NSGetEnviron();
  static char** NSGetArgv();
  static int NSGetArgc();
  // The executable's path into the buffer; `size` holds its size and receives the size needed.
  static void NSGetExecutablePath(char* buffer, unsigned long* size);
  static int Setuid(unsigned uid);
  static int Setgid(unsigned gid);
  static int Setgroups(int count, const unsigned* groups);
  static pid_t Fork();
  static int Execve(const char* path, char* const* argv, char* const* envp);

  // Memory.
  static void* Mmap(void* address, size_t length, int protection, int flags, int fd,
                    int64_t offset);
  static int Madvise(char* address, size_t length, int advice);
  static int Munmap(char* address, size_t length);

  // System information: the size of the value read.
  static size_t Sysctl(const char* name, void* buffer, size_t size);
  static size_t Sysctl(const char* name, void* oldBuffer, size_t oldSize, void* newBuffer,
                       size_t newSize);

  // Kernel event queues.
  static int Kqueue();
  // Registers one change, receives nothing.
  static int Kevent(int queue, const struct kevent* change);
  // Waits for at most one event (a null time-out waits without limit); all zeros when none came.
  static struct kevent Kevent(int queue, const struct timespec* timeout);

  // Time.
  static struct timeval Gettimeofday();
  // Integral and fractional parts both carry the value's sign; the fraction is truncated toward
  // zero into microseconds or nanoseconds. NaN reads as 0 and values beyond what the seconds
  // field holds saturate.
  static struct timeval TimeVal(double seconds);
  static double TimeVal(const struct timeval& value);
  static struct timespec TimeSpec(double seconds);
  static double TimeSpec(const struct timespec& value);
};

}  // namespace posix
}  // namespace ktfoundation
