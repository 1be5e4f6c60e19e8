/*
 * Wraps system calls so that a failure raises an exception, mostly a PosixError that carries errno
 * and often the arguments, and a success returns the plain result. The wrappers keep no state of
 * their own; they share small helpers that check path lengths, embedded NULs, directory walk
 * entries, weak symbols and the range of times. String objects become C strings through Text or
 * Makepath before they reach the path calls. Pipes and socket pairs go through Portable, which
 * makes their descriptors close-on-exec. Dynamic loading and the _NS calls report through
 * IKTException instead, as they do not describe failures in errno.
 */
#include "foundation/posix/Posix.h"

#include <crt_externs.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <mach-o/dyld.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/sysctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTUnsupportedOperation.h"
#include "foundation/data/IKTString.h"
#include "foundation/posix/Portable.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace posix {

using base::IKTException;
using system::PosixError;

namespace {

// Whole seconds that a 64-bit time_t holds, with room to spare.
constexpr double kSecondsLimit = 9.2e18;

// NaN reads as 0 and values beyond the seconds field saturate, so that the conversions to the
// integer fields stay defined.
double Representable(double seconds) {
  // Tested first because fmin and fmax ignore a NaN operand: without this line NaN would come out
  // as the upper limit instead of 0.
  if (std::isnan(seconds)) return 0;
  // The limit lies just below 2^63, about 9.223e18, so the cast to time_t cannot overflow. 1e30
  // and infinity both become 9.2e18.
  return std::fmax(-kSecondsLimit, std::fmin(seconds, kSecondsLimit));
}

// Out of line, so that the test is not folded away for a symbol the platform always has.
__attribute__((noinline)) bool Present(void (*function)()) { return function != nullptr; }

// A weakly linked function that the system lacks has a null address, and calling it would crash;
// this raises with its name instead.
template <typename Function>
void RequireSymbol(Function* function, const char* name) {
  if (!Present(reinterpret_cast<void (*)()>(function))) {
    IKTException::Throw("undefined symbol: %s()", name);
  }
}

// Linux has no kernel event queue; the platform's calls answer ENOSYS for it.
[[noreturn]] void KeventFailure(const char* call) {
  // Read before anything else runs, since later calls may change errno.
  const int code = errno;
  if (code == ENOSYS) {
    base::KTUnsupportedOperation::Throw("%s() is not available on this system", call);
  }
  PosixError::Throw(call, code);
}

// Raises when the `length` bytes of `text` do not fit `size` bytes (a NUL included when
// `terminated`).
void CheckFits(const char* text, size_t length, size_t size, bool terminated) {
  // With a size of 1024, a text of 1023 bytes plus its NUL just fits and one of 1024 does not;
  // without the NUL 1024 bytes still fit.
  if (length + (terminated ? 1 : 0) > size) {
    PosixError::Throw(ENAMETOOLONG, "path too long: '%s'", text);
  }
}

}  // namespace

// Descriptors.

int Posix::Dup(int fd) {
  // Takes the lowest free descriptor and marks it close-on-exec in one step, which plain dup does
  // not do, so a child started meanwhile by another thread cannot inherit it.
  const int result = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (result == -1) PosixError::Throw(errno, "dup(%d) failed", fd);
  return result;
}

// The copy stays open across an exec, unlike that of Dup, which suits handing a descriptor to a
// child. An open `to` is closed without notice first.
int Posix::Dup2(int from, int to) {
  const int result = dup2(from, to);
  if (result == -1) PosixError::Throw(errno, "dup2(%d, %d) failed", from, to);
  return result;
}

// Does not raise: answers -1 with errno set. The copy is not close-on-exec.
int Posix::TryDup(int fd) { return dup(fd); }

int Posix::FLock(int fd, int operation) {
  // A wait for the lock that a signal cuts short is taken up again.
  int result;
  do {
    result = flock(fd, operation);
  } while (result == -1 && errno == EINTR);
  // With LOCK_NB a lock held elsewhere ends the loop with EWOULDBLOCK and raises here as well.
  if (result == -1) PosixError::Throw(errno, "flock(%d, %d) failed", fd, operation);
  return result;
}

int Posix::FSync(int fd) {
  const int result = fsync(fd);
  if (result == -1) PosixError::Throw(errno, "fsync(%d) failed", fd);
  return result;
}

// Only for commands whose argument is an int or that take none; those that need a pointer, such as
// F_GETLK, do not fit.
int Posix::Fcntl(int fd, int command, int argument) {
  const int result = fcntl(fd, command, argument);
  if (result == -1) PosixError::Throw(errno, "fcntl(%d, %d, %d) failed", fd, command, argument);
  return result;
}

// Linux frees the descriptor even when close reports EINTR, so a caller that catches the error
// must not close it again: the number may already belong to a file of another thread.
int Posix::Close(int fd) {
  const int result = close(fd);
  if (result == -1) PosixError::Throw("close");
  return result;
}

// `mode` counts only when the flags create the file, and the umask is taken off it. No flag is
// added here, so the caller passes O_CLOEXEC itself where it wants it.
int Posix::Open(const char* path, int flags, unsigned short mode) {
  const int result = open(path, flags, static_cast<mode_t>(mode));
  if (result == -1) PosixError::Throw(errno, "open('%s', %d) failed", path, flags);
  return result;
}

// Answers the new position from the start of the file; an offset of 0 with SEEK_CUR therefore
// tells the position without moving it.
int64_t Posix::Lseek(int fd, int64_t offset, int whence) {
  const off_t result = lseek(fd, static_cast<off_t>(offset), whence);
  if (result == -1) PosixError::Throw("lseek");
  return result;
}

void Posix::Ftruncate(int fd, int64_t length) {
  if (ftruncate(fd, static_cast<off_t>(length)) == -1) PosixError::Throw("ftruncate");
}

void Posix::Pipe(int& readEnd, int& writeEnd) {
  int ends[2];
  if (Portable::Pipe(ends) == -1) PosixError::Throw("pipe");
  // Set only after success, so a failure leaves the caller's variables as they were.
  readEnd = ends[0];
  writeEnd = ends[1];
}

void Posix::Socketpair(int& first, int& second, int domain, int type, int protocol) {
  int ends[2];
  if (Portable::Socketpair(domain, type, protocol, ends) == -1) PosixError::Throw("socketpair");
  first = ends[0];
  second = ends[1];
}

// May answer fewer bytes than asked for, and 0 at the end of the file. A signal that interrupts it
// raises like other failures.
ssize_t Posix::Read(int fd, void* buffer, size_t length) {
  const ssize_t result = read(fd, buffer, length);
  if (result == -1) PosixError::Throw("read");
  return result;
}

// May write only part of the buffer; the caller goes on from the answered count.
ssize_t Posix::Write(int fd, const void* buffer, size_t length) {
  const ssize_t result = write(fd, buffer, length);
  if (result == -1) PosixError::Throw("write");
  return result;
}

// Files and folders.

void Posix::Link(const char* from, const char* to) {
  if (link(from, to) == -1) PosixError::Throw(errno, "link('%s', '%s') failed", from, to);
}

void Posix::Symlink(const char* target, const char* link) {
  if (symlink(target, link) == -1) {
    PosixError::Throw(errno, "symlink('%s', '%s') failed", target, link);
  }
}

// Answers the length and, like readlink, puts no NUL after the text in `buffer`.
int Posix::Readlink(const char* path, char* buffer, size_t size) {
  // readlink cuts a text that does not fit without a word; reading into room for one byte more
  // than the caller has tells a cut text from one that fits exactly.
  size_t capacity = size < PATH_MAX ? PATH_MAX : size + 1;
  for (;;) {
    // The extra byte holds the NUL that the error message needs.
    std::unique_ptr<char[]> text(new char[capacity + 1]);
    const ssize_t length = readlink(path, text.get(), capacity);
    if (length == -1) PosixError::Throw(errno, "readlink('%s') failed", path);
    // A length equal to the capacity may mean a cut text, so the loop tries again with twice the
    // room. For a size of 5000 the capacity is at least 5001: a text of exactly 5000 bytes is
    // accepted, while a longer one is read in full and then refused by CheckFits.
    if (static_cast<size_t>(length) < capacity) {
      text[length] = '\0';
      CheckFits(text.get(), static_cast<size_t>(length), size, false);
      // An empty text copies nothing, so `buffer` is not touched.
      if (length > 0) memcpy(buffer, text.get(), static_cast<size_t>(length));
      return static_cast<int>(length);
    }
    capacity *= 2;
  }
}

void Posix::Unlink(const char* path) {
  if (unlink(path) == -1) PosixError::Throw(errno, "unlink('%s') failed", path);
}

// Replaces an existing `to` in one step; it cannot move a file to another file system, which
// raises EXDEV.
void Posix::Rename(const char* from, const char* to) {
  if (rename(from, to) == -1) PosixError::Throw(errno, "rename('%s', '%s') failed", from, to);
}

struct stat Posix::Stat(const char* path) {
  struct stat record;
  if (stat(path, &record) == -1) PosixError::Throw(errno, "stat('%s') failed", path);
  return record;
}

// Describes a symbolic link itself, where Stat describes what it points to.
struct stat Posix::Lstat(const char* path) {
  struct stat record;
  if (lstat(path, &record) == -1) PosixError::Throw(errno, "lstat('%s') failed", path);
  return record;
}

struct stat Posix::Fstat(int fd) {
  struct stat record;
  if (fstat(fd, &record) == -1) PosixError::Throw(errno, "fstat('%d') failed", fd);
  return record;
}

bool Posix::Exists(const char* path) {
  struct stat record;
  if (stat(path, &record) == 0) return true;
  const int code = errno;
  // Only ENOENT means absent. A folder that may not be searched, or a path that runs through a
  // plain file (ENOTDIR), raises instead of answering false. As stat follows links, a link to a
  // missing target answers false.
  if (code == ENOENT) return false;
  PosixError::Throw(code, "stat('%s') failed", path);
}

void Posix::Realpath(const char* path, char* resolved) {
  // Linux paths can be four times longer than the caller's buffer: resolve into memory of the
  // system's own, then copy what fits.
  std::unique_ptr<char, decltype(&free)> result(realpath(path, nullptr), &free);
  if (result == nullptr) PosixError::Throw(errno, "realpath('%s') failed", path);
  const size_t length = strlen(result.get());
  // `resolved` must have room for kPathBufferSize bytes, the NUL included.
  CheckFits(result.get(), length, kPathBufferSize, true);
  memcpy(resolved, result.get(), length + 1);
}

namespace {
// A C string ends at its first NUL, so a path with U+0000 in the middle would silently name a
// different, shorter path.
void CheckNoNul(data::IKTString* text) {
  base::KTAssert::CheckNotNull(text);
  const int32_t length = text->Length();
  const uint16_t* units = text->CharactersPtrNoCopy();
  for (int32_t i = 0; i < length; ++i) {
    // When the string offers no direct pointer to its units, they are fetched one at a time.
    if ((units != nullptr ? units[i] : text->Get(i)) == 0) {
      PosixError::Throw(EINVAL, "text holds U+0000: '%@'", text);
    }
  }
}
}  // namespace

// The pointer is the one UTF8String hands out; nothing is copied here, so its lifetime is that
// string's affair.
const char* Posix::Text(data::IKTString* text) {
  CheckNoNul(text);
  return text->UTF8String();
}

void Posix::Makepath(data::IKTString* path, char* buffer) {
  CheckNoNul(path);
  // `buffer` must hold kPathBufferSize bytes. A conversion that fails is reported as a path that
  // is too long.
  if (!path->GetCString(buffer, kPathBufferSize, util::IKTEncoding::UTF8())) {
    PosixError::Throw(ENAMETOOLONG, "path too long: '%@'", path);
  }
}

struct statfs Posix::Statfs(const char* path) {
  struct statfs record;
  if (statfs(path, &record) == -1) PosixError::Throw(errno, "statfs('%s') failed", path);
  return record;
}

void Posix::Mkdir(const char* path, unsigned short mode) {
  if (mkdir(path, static_cast<mode_t>(mode)) == -1) {
    // The mode is printed in decimal: 0755 shows as 493.
    PosixError::Throw(errno, "mkdir('%s', %d) failed", path, static_cast<int>(mode));
  }
}

int Posix::Rmdir(const char* path) {
  const int result = rmdir(path);
  if (result == -1) PosixError::Throw(errno, "rmdir('%s') failed", path);
  return result;
}

// The working directory belongs to the whole process, so this changes what relative paths mean in
// all its threads.
int Posix::Chdir(const char* path) {
  const int result = chdir(path);
  if (result == -1) PosixError::Throw(errno, "chdir('%s') failed", path);
  return result;
}

void Posix::Getcwd(char* buffer, size_t size) {
  if (getcwd(buffer, size) == nullptr) PosixError::Throw("getcwd");
}

// Leaves the working directory where it was, possibly outside the new root, so a caller normally
// follows with Chdir("/").
int Posix::Chroot(const char* path) {
  const int result = chroot(path);
  if (result == -1) PosixError::Throw(errno, "chroot('%s') failed", path);
  return result;
}

DIR* Posix::Opendir(const char* path) {
  DIR* stream = opendir(path);
  if (stream == nullptr) PosixError::Throw(errno, "opendir('%s') failed", path);
  return stream;
}

bool Posix::Readdir(DIR* stream, struct dirent* entry) {
  struct dirent* result = nullptr;
  // readdir_r returns its error number rather than setting errno. At the end of the folder it
  // returns 0 and sets `result` to null, which gives false here.
  const int code = readdir_r(stream, entry, &result);
  if (code != 0) PosixError::Throw("readdir", code);
  return result != nullptr;
}

FTS* Posix::Fts_open(char* const* paths, int options,
                     int (*compare)(const FTSENT**, const FTSENT**)) {
  FTS* walk = fts_open(paths, options, compare);
  if (walk == nullptr) {
    // The message names only the first of the paths.
    PosixError::Throw(errno, "fts_open('%s') failed", paths != nullptr ? paths[0] : nullptr);
  }
  return walk;
}

namespace {
// Null with errno 0 is the end of the walk.
FTSENT* CheckedEntry(FTSENT* entry, const char* call) {
  if (entry == nullptr) {
    if (errno != 0) PosixError::Throw(call, errno);
    return nullptr;
  }
  // The walk also hands out entries for files it could not read or examine, with the reason in
  // fts_errno; those raise here instead of reaching the caller.
  if (entry->fts_errno != 0) PosixError::Throw(call, entry->fts_errno);
  return entry;
}
}  // namespace

FTSENT* Posix::Fts_read(FTS* walk) {
  // Cleared so that CheckedEntry can tell the end from a failure: an ENOENT left by an earlier
  // call would otherwise turn the end of the walk into an error.
  errno = 0;
  return CheckedEntry(fts_read(walk), "fts_read");
}

// Null also stands for a folder without entries.
FTSENT* Posix::Fts_children(FTS* walk, int options) {
  errno = 0;
  return CheckedEntry(fts_children(walk, options), "fts_children");
}

int Posix::Fts_close(FTS* walk) {
  const int result = fts_close(walk);
  if (result == -1) PosixError::Throw("fts_close");
  return result;
}

// Dynamic loading.

void* Posix::Dlopen(const char* path, int flags) {
  void* handle = dlopen(path, flags);
  if (handle == nullptr) IKTException::Throw("dlopen('%s') failed: %s", path, dlerror());
  return handle;
}

// RTLD_DEFAULT searches the program and its loaded libraries in the default order.
void* Posix::Dlsym(const char* symbol) { return Dlsym(RTLD_DEFAULT, symbol); }

void* Posix::Dlsym(void* handle, const char* symbol) {
  // Drops the message of an earlier failure, so that the text read below belongs to this lookup.
  dlerror();
  void* address = dlsym(handle, symbol);
  // A symbol whose value really is null counts as missing too.
  if (address == nullptr) IKTException::Throw("dlsym('%s') failed: %s", symbol, dlerror());
  return address;
}

int Posix::Dlclose(void* handle) {
  const int result = dlclose(handle);
  if (result != 0) IKTException::Throw("dlclose() failed: %s", dlerror());
  return result;
}

// The process.

void Posix::Setenv(const char* name, const char* value, int overwrite) {
  // With `overwrite` 0 an existing variable keeps its value and the call still succeeds. Setting a
  // variable can move the environment array, so a pointer from GetEnviron should not be kept
  // across this.
  if (setenv(name, value, overwrite) == -1) {
    PosixError::Throw(errno, "setenv('%s', '%s') failed", name, value);
  }
}

char** Posix::GetEnviron() { return NSGetEnviron(); }

char** Posix::NSGetEnviron() {
  RequireSymbol(&_NSGetEnviron, "_NSGetEnviron");
  char*** environment = _NSGetEnviron();
  if (environment == nullptr) IKTException::Throw("_NSGetEnviron() returned NULL");
  // The process's live array, not a copy; it ends with a null pointer.
  return *environment;
}

char** Posix::NSGetArgv() {
  RequireSymbol(&_NSGetArgv, "_NSGetArgv");
  char*** arguments = _NSGetArgv();
  if (arguments == nullptr) IKTException::Throw("_NSGetArgv() returned NULL");
  return *arguments;
}

int Posix::NSGetArgc() {
  RequireSymbol(&_NSGetArgc, "_NSGetArgc");
  int* count = _NSGetArgc();
  if (count == nullptr) IKTException::Throw("_NSGetArgc() returned NULL");
  return *count;
}

void Posix::NSGetExecutablePath(char* buffer, unsigned long* size) {
  RequireSymbol(&_NSGetExecutablePath, "_NSGetExecutablePath");
  // Saturates instead of cutting off the high bits: a plain cast would turn a size of 0x100000001
  // into 1.
  uint32_t size32 = *size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(*size);
  const int result = _NSGetExecutablePath(buffer, &size32);
  *size = size32;
  // Raised only after `size` has been updated. When the buffer is too small the system stores the
  // size it needs there, so the caller can try again with that much.
  if (result != 0) IKTException::Throw("_NSGetExecutablePath() failed");
}

// A process giving up root calls Setgroups and Setgid before this, because afterwards it lacks the
// right to change its groups.
int Posix::Setuid(unsigned uid) {
  const int result = setuid(uid);
  if (result != 0) PosixError::Throw(errno, "setuid(%d)", uid);
  return result;
}

int Posix::Setgid(unsigned gid) {
  const int result = setgid(gid);
  if (result != 0) PosixError::Throw(errno, "setgid(%d) failed", gid);
  return result;
}

// A count of 0 drops all supplementary groups.
int Posix::Setgroups(int count, const unsigned* groups) {
  const int result = setgroups(static_cast<size_t>(count), groups);
  if (result != 0) PosixError::Throw("setgroups");
  return result;
}

// Returns twice: 0 in the child and the child's id in the parent. The child has only the calling
// thread, so in a threaded process it may make only async-signal-safe calls until it execs.
pid_t Posix::Fork() {
  const pid_t result = fork();
  if (result == -1) PosixError::Throw("fork");
  return result;
}

int Posix::Execve(const char* path, char* const* argv, char* const* envp) {
  execve(path, argv, envp);
  // No test is needed, as execve returns only when it fails.
  PosixError::Throw(errno, "execve('%s') failed", path);
}

// Memory.

void* Posix::Mmap(void* address, size_t length, int protection, int flags, int fd, int64_t offset) {
  void* result = mmap(address, length, protection, flags, fd, static_cast<off_t>(offset));
  // Failure is MAP_FAILED, which is not null, so a null test would miss it.
  if (result == MAP_FAILED) PosixError::Throw("mmap");
  return result;
}

// Addresses and lengths in full: the message's hexadecimal fields take 64-bit values.
int Posix::Madvise(char* address, size_t length, int advice) {
  const int result = madvise(address, length, advice);
  if (result == -1) {
    PosixError::Throw(errno, "madvise(0x%lx, 0x%lx, %d) failed",
                      reinterpret_cast<uintptr_t>(address), length, advice);
  }
  return result;
}

int Posix::Munmap(char* address, size_t length) {
  const int result = munmap(address, length);
  if (result == -1) {
    PosixError::Throw(errno, "munmap(0x%lx, 0x%lx) failed", reinterpret_cast<uintptr_t>(address),
                      length);
  }
  return result;
}

// System information.

size_t Posix::Sysctl(const char* name, void* buffer, size_t size) {
  return Sysctl(name, buffer, size, nullptr, 0);
}

size_t Posix::Sysctl(const char* name, void* oldBuffer, size_t oldSize, void* newBuffer,
                     size_t newSize) {
  // Goes in as the room in `oldBuffer` and comes out as the bytes stored. With a null `oldBuffer`
  // the system answers the size it would need.
  size_t size = oldSize;
  if (sysctlbyname(name, oldBuffer, &size, newBuffer, newSize) == -1) {
    PosixError::Throw(errno, "sysctlbyname('%s') failed", name);
  }
  return size;
}

// Kernel event queues.

int Posix::Kqueue() {
  const int queue = kqueue();
  if (queue == -1) KeventFailure("kqueue");
  return queue;
}

int Posix::Kevent(int queue, const struct kevent* change) {
  // Submits one change and leaves no room for events, so a change that is refused comes back as -1
  // instead of as an error event.
  const int result = kevent(queue, change, 1, nullptr, 0, nullptr);
  if (result == -1) KeventFailure("kevent");
  return result;
}

struct kevent Posix::Kevent(int queue, const struct timespec* timeout) {
  struct kevent event;
  // When the timeout passes no event is written, so the caller gets this zeroed record. A null
  // timeout waits without limit; a zero one only polls.
  memset(&event, 0, sizeof event);
  if (kevent(queue, nullptr, 0, &event, 1, timeout) == -1) KeventFailure("kevent");
  return event;
}

// Time.

struct timeval Posix::Gettimeofday() {
  struct timeval now;
  if (gettimeofday(&now, nullptr) == -1) PosixError::Throw("gettimeofday");
  return now;
}

struct timeval Posix::TimeVal(double seconds) {
  double whole;
  // modf cuts toward zero and gives both parts the sign of the input: 2.75 becomes 2 s and 750000
  // µs, -1.5 becomes -1 s and -500000 µs. Digits beyond the microsecond are dropped, not rounded.
  const double fraction = std::modf(Representable(seconds), &whole);
  struct timeval value;
  value.tv_sec = static_cast<time_t>(whole);
  value.tv_usec = static_cast<suseconds_t>(fraction * 1e6);
  return value;
}

double Posix::TimeVal(const struct timeval& value) {
  return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) * 1e-6;
}

// Works as TimeVal does, in nanoseconds: 2.25 becomes 2 s and 250000000 ns.
struct timespec Posix::TimeSpec(double seconds) {
  double whole;
  const double fraction = std::modf(Representable(seconds), &whole);
  struct timespec value;
  value.tv_sec = static_cast<time_t>(whole);
  value.tv_nsec = static_cast<long>(fraction * 1e9);
  return value;
}

// A double near 1.7e9 seconds moves in steps of about 240 ns, so a present-day time does not keep
// its exact nanoseconds through this and back.
double Posix::TimeSpec(const struct timespec& value) {
  return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_nsec) * 1e-9;
}

}  // namespace posix
}  // namespace ktfoundation
