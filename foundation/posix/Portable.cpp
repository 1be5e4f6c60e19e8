#include "foundation/posix/Portable.h"

#include <fcntl.h>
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

}  // namespace posix
}  // namespace ktfoundation
