#include "foundation/posix/Portable.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The build defines KT_HAVE_<CALL> for each of these the system offers.
#ifndef KT_HAVE_SOCK_CLOEXEC
#define KT_HAVE_SOCK_CLOEXEC 0
#endif
#ifndef KT_HAVE_ACCEPT4
#define KT_HAVE_ACCEPT4 0
#endif
#ifndef KT_HAVE_PIPE2
#define KT_HAVE_PIPE2 0
#endif
#ifndef KT_HAVE_CLOSE_RANGE
#define KT_HAVE_CLOSE_RANGE 0
#endif
#ifndef KT_HAVE_STRERRORDESC_NP
#define KT_HAVE_STRERRORDESC_NP 0
#endif
#ifndef KT_HAVE_MSG_NOSIGNAL
#define KT_HAVE_MSG_NOSIGNAL 0
#endif
#ifndef KT_HAVE_SIGTIMEDWAIT
#define KT_HAVE_SIGTIMEDWAIT 0
#endif
#ifndef KT_HAVE_F_NOCACHE
#define KT_HAVE_F_NOCACHE 0
#endif
#ifndef KT_HAVE_POSIX_FADVISE
#define KT_HAVE_POSIX_FADVISE 0
#endif
#ifndef KT_HAVE_FFLUSH_UNLOCKED
#define KT_HAVE_FFLUSH_UNLOCKED 0
#endif
#ifndef KT_HAVE_CLEARERR_UNLOCKED
#define KT_HAVE_CLEARERR_UNLOCKED 0
#endif
// glibc's name for dropping a stream's buffer, and Darwin's.
#ifndef KT_HAVE___FPURGE
#define KT_HAVE___FPURGE 0
#endif
#ifndef KT_HAVE_FPURGE
#define KT_HAVE_FPURGE 0
#endif
#if KT_HAVE___FPURGE
#include <stdio_ext.h>
#elif !KT_HAVE_FPURGE
#error "no call that drops what a stream holds"
#endif
// POSIX's name for the nanosecond times of a file, and Darwin's.
#ifndef KT_HAVE_ST_MTIM
#define KT_HAVE_ST_MTIM 0
#endif
#ifndef KT_HAVE_ST_MTIMESPEC
#define KT_HAVE_ST_MTIMESPEC 0
#endif
#if !KT_HAVE_ST_MTIM && !KT_HAVE_ST_MTIMESPEC
#error "no nanosecond file times"
#endif

namespace ktfoundation {
namespace posix {

namespace {

// Marks a new descriptor close-on-exec; one that cannot be marked is closed, keeping the errno of
// the failure, so that no descriptor leaks into the children of other threads.
[[maybe_unused]] bool MarkedCloseOnExec(int fd) {
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) == 0) return true;
  const int code = errno;
  close(fd);
  errno = code;
  return false;
}

[[maybe_unused]] int MarkedPair(int result, int ends[2]) {
  if (result == -1) return -1;
  if (!MarkedCloseOnExec(ends[0])) {
    const int code = errno;
    close(ends[1]);
    errno = code;
    return -1;
  }
  if (!MarkedCloseOnExec(ends[1])) {
    const int code = errno;
    close(ends[0]);
    errno = code;
    return -1;
  }
  return result;
}

// Takes a SIGPIPE that the calling thread raised, and blocks, off it again.
void TakeRaisedSigpipe(const sigset_t& pipeSignal) {
#if KT_HAVE_SIGTIMEDWAIT
  const timespec noWait = {0, 0};
  while (sigtimedwait(&pipeSignal, nullptr, &noWait) == -1 && errno == EINTR) {
  }
#else
  // sigwait would wait for one that is not there; a signal that a write raised stays with the
  // thread that made it, so once pending it is this thread's to take.
  sigset_t pending;
  int taken;
  if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
    sigwait(&pipeSignal, &taken);
  }
#endif
}

// Makes the call with SIGPIPE blocked for the calling thread. A SIGPIPE that the call raises is
// taken off the thread again before the old mask returns, unless it was pending already or the
// thread blocked it itself.
template <typename Call>
ssize_t HoldingSigpipe(Call call) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t written = call();
  const int code = errno;
  if (written == -1 && code == EPIPE && !wasPending && sigismember(&previous, SIGPIPE) != 1) {
    TakeRaisedSigpipe(pipeSignal);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = code;
  return written;
}

#if !KT_HAVE_STRERRORDESC_NP
// XSI strerror_r answers 0 and fills the buffer (an unknown code answers an error); the GNU form
// answers the text.
[[maybe_unused]] const char* TextOf(int result, const char* buffer) {
  return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* TextOf(const char* result, const char*) { return result; }

// Error numbers below this have their texts kept; the systems' own go to about 140.
constexpr int kKnownCodes = 256;
constexpr size_t kTextRoom = 128;

// Every text read once, so that each has one place that lives as long as the process (the texts
// become literals, which keep the pointer).
struct ErrorTexts {
  ErrorTexts() {
    for (int code = 1; code < kKnownCodes; ++code) {
      const char* text = TextOf(strerror_r(code, room[code], kTextRoom), room[code]);
      if (text != nullptr && text != room[code]) {
        strncpy(room[code], text, kTextRoom - 1);
        room[code][kTextRoom - 1] = '\0';
      }
      known[code] = text != nullptr && room[code][0] != '\0';
    }
  }
  char room[kKnownCodes][kTextRoom] = {};
  bool known[kKnownCodes] = {};
};
#endif

}  // namespace

int Portable::Socket(int domain, int type, int protocol) {
#if KT_HAVE_SOCK_CLOEXEC
  return socket(domain, type | SOCK_CLOEXEC, protocol);
#else
  const int fd = socket(domain, type, protocol);
  return fd == -1 || MarkedCloseOnExec(fd) ? fd : -1;
#endif
}

int Portable::Socketpair(int domain, int type, int protocol, int ends[2]) {
#if KT_HAVE_SOCK_CLOEXEC
  return socketpair(domain, type | SOCK_CLOEXEC, protocol, ends);
#else
  return MarkedPair(socketpair(domain, type, protocol, ends), ends);
#endif
}

int Portable::Accept(int fd, sockaddr* address, socklen_t* length) {
#if KT_HAVE_ACCEPT4
  return accept4(fd, address, length, SOCK_CLOEXEC);
#else
  const int peer = accept(fd, address, length);
  return peer == -1 || MarkedCloseOnExec(peer) ? peer : -1;
#endif
}

int Portable::Pipe(int ends[2]) {
#if KT_HAVE_PIPE2
  return pipe2(ends, O_CLOEXEC);
#else
  return MarkedPair(pipe(ends), ends);
#endif
}

void Portable::CloseFrom(int first, int limit) {
#if KT_HAVE_CLOSE_RANGE
  // One call whatever the limit; the loop only on kernels without it.
  if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
#endif
  for (int fd = first; fd < limit; ++fd) close(fd);
}

const char* Portable::ErrorText(int code) {
  if (code <= 0) return nullptr;
#if KT_HAVE_STRERRORDESC_NP
  return strerrordesc_np(code);
#else
  static const ErrorTexts texts;
  return code < kKnownCodes && texts.known[code] ? texts.room[code] : nullptr;
#endif
}

ssize_t Portable::Send(int fd, const void* buffer, size_t length, int flags) {
#if KT_HAVE_MSG_NOSIGNAL
  return send(fd, buffer, length, flags | MSG_NOSIGNAL);
#else
  return HoldingSigpipe([&] { return send(fd, buffer, length, flags); });
#endif
}

ssize_t Portable::Write(int fd, const void* buffer, size_t length) {
  return HoldingSigpipe([&] { return write(fd, buffer, length); });
}

int Portable::AvoidCache(int fd, char* call, size_t room) {
#if KT_HAVE_F_NOCACHE
  if (fcntl(fd, F_NOCACHE, 1) != -1) return 0;
  const int code = errno;
  snprintf(call, room, "fcntl(%d, F_NOCACHE, 1)", fd);
  return code;
#elif KT_HAVE_POSIX_FADVISE
  // The nearest that Linux offers: it has no switch that keeps a descriptor's data out of the
  // cache.
  const int code = posix_fadvise(fd, 0, 0, POSIX_FADV_NOREUSE);
  if (code != 0) snprintf(call, room, "posix_fadvise(%d, %d)", fd, POSIX_FADV_NOREUSE);
  return code;
#else
  (void)fd;
  (void)call;
  (void)room;
  return 0;
#endif
}

int Portable::FlushLocked(FILE* stream) {
#if KT_HAVE_FFLUSH_UNLOCKED
  return fflush_unlocked(stream);
#else
  // The stream's lock may be taken again by the thread that holds it.
  return fflush(stream);
#endif
}

void Portable::DiscardLocked(FILE* stream) {
#if KT_HAVE_CLEARERR_UNLOCKED
  clearerr_unlocked(stream);
#else
  clearerr(stream);
#endif
#if KT_HAVE___FPURGE
  __fpurge(stream);
#else
  fpurge(stream);
#endif
}

timespec Portable::ModificationTime(const struct stat& record) {
#if KT_HAVE_ST_MTIM
  return record.st_mtim;
#else
  return record.st_mtimespec;
#endif
}

}  // namespace posix
}  // namespace ktfoundation
