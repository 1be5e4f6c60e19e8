#include "foundation/net/Bsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/va_call.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace net {

using base::KTRef;
using data::IKTString;
using system::PosixError;

namespace {

// Raises "<call>(<%s>) failed" with the option's name, or with its two numbers when it has none.
[[noreturn]] void ThrowOption(int code, const char* call, int level, int option) {
  const char* name = Bsd::OptDesc(level, option);
  if (name != nullptr) PosixError::Throw(code, "%s(<%s>) failed", call, name);
  PosixError::Throw(code, "%s(level=%d, opt=%d) failed", call, level, option);
}

}  // namespace

int Bsd::Socket(int domain, int type, int protocol) {
  const int fd = posix::Portable::Socket(domain, type, protocol);
  if (fd == -1) PosixError::Throw("socket");
  return fd;
}

void Bsd::Bind(int fd, const sockaddr* address, int length) {
  if (bind(fd, address, static_cast<socklen_t>(length)) == -1) {
    const int code = errno;
    PosixError::Throw(code, "bind(%@) failed", ToString(address, length));
  }
}

void Bsd::Listen(int fd, int backlog) {
  if (listen(fd, backlog) == -1) PosixError::Throw("listen");
}

int Bsd::Accept(int fd, sockaddr* address, int* length) {
  socklen_t size = length != nullptr ? static_cast<socklen_t>(*length) : 0;
  int peer;
  do {
    peer = posix::Portable::Accept(fd, address, address != nullptr ? &size : nullptr);
  } while (peer == -1 && errno == EINTR);
  if (peer == -1) PosixError::Throw("accept");
  if (length != nullptr) *length = static_cast<int>(size);
  return peer;
}

void Bsd::Connect(int fd, const sockaddr* address, int length) {
  if (connect(fd, address, static_cast<socklen_t>(length)) == -1) {
    const int code = errno;
    PosixError::Throw(code, "connect(%@) failed", ToString(address, length));
  }
}

int Bsd::Send(int fd, const void* buffer, int length, int flags) {
  ssize_t sent;
  do {
    sent = posix::Portable::Send(fd, buffer, static_cast<size_t>(length), flags);
  } while (sent == -1 && errno == EINTR);
  if (sent == -1) PosixError::Throw("send");
  return static_cast<int>(sent);
}

int Bsd::Recv(int fd, void* buffer, int length, int flags) {
  ssize_t received;
  do {
    received = recv(fd, buffer, static_cast<size_t>(length), flags);
  } while (received == -1 && errno == EINTR);
  if (received == -1) PosixError::Throw("recv");
  return static_cast<int>(received);
}

int Bsd::GetSockName(int fd, sockaddr* address, int* length) {
  socklen_t size = static_cast<socklen_t>(*length);
  const int result = getsockname(fd, address, &size);
  if (result == -1) PosixError::Throw("getsockname");
  *length = static_cast<int>(size);
  return result;
}

bool Bsd::GetPeerName(int fd, sockaddr* address, int* length) {
  socklen_t size = static_cast<socklen_t>(*length);
  if (getpeername(fd, address, &size) == -1) {
    const int code = errno;
    if (code == ENOTCONN) return false;
    PosixError::Throw("getpeername", code);
  }
  *length = static_cast<int>(size);
  return true;
}

void Bsd::SetSockOpt(int fd, int level, int option, const void* value, int length) {
  if (setsockopt(fd, level, option, value, static_cast<socklen_t>(length)) == -1) {
    ThrowOption(errno, "setsockopt", level, option);
  }
}

void Bsd::GetSockOpt(int fd, int level, int option, void* value, int* length) {
  socklen_t size = static_cast<socklen_t>(*length);
  if (getsockopt(fd, level, option, value, &size) == -1) {
    ThrowOption(errno, "getsockopt", level, option);
  }
  *length = static_cast<int>(size);
}

void Bsd::SetSockOpt(int fd, int level, int option, double seconds) {
  const timeval value = posix::Posix::TimeVal(seconds);
  SetSockOpt(fd, level, option, &value, static_cast<int>(sizeof value));
}

void Bsd::GetSockOpt(int fd, int level, int option, double& seconds) {
  timeval value = {};
  int length = static_cast<int>(sizeof value);
  GetSockOpt(fd, level, option, &value, &length);
  seconds = posix::Posix::TimeVal(value);
}

bool Bsd::IsNonBlocking(int fd) { return (posix::Posix::Fcntl(fd, F_GETFL, 0) & O_NONBLOCK) != 0; }

int Bsd::SetNonBlocking(int fd, bool on) {
  const int flags = posix::Posix::Fcntl(fd, F_GETFL, 0);
  return posix::Posix::Fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

bool Bsd::CanRead(int fd, double seconds) {
  // Truncated to whole milliseconds; any negative value waits without limit.
  int timeout = -1;
  if (seconds >= 0) {
    const double milliseconds = std::trunc(seconds * 1000);
    timeout = milliseconds >= INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
  } else if (std::isnan(seconds)) {
    timeout = 0;
  }
  pollfd entry = {};
  entry.fd = fd;
  entry.events = POLLRDNORM;
  const int ready = poll(&entry, 1, timeout);
  if (ready == -1) PosixError::Throw("poll");
  return ready == 1;
}

void Bsd::Shutdown(int fd, ShutdownMode how) {
  if (shutdown(fd, how) == -1) PosixError::Throw("shutdown");
}

void Bsd::Close(int fd) {
  if (close(fd) == -1) PosixError::Throw("close");
}

bool Bsd::TryClose(int fd) { return close(fd) == 0; }

addrinfo* Bsd::GetAddrInfo(const char* node, const char* service, const addrinfo* hints) {
  addrinfo* list = nullptr;
  const int result = getaddrinfo(node, service, hints, &list);
  if (result == 0) return list;
  if (result == EAI_SYSTEM) {
    const int code = errno;
    PosixError::Throw(code, "getaddrinfo('%s', '%s') failed", node, service);
  }
  // getaddrinfo's codes are not errno values: its own text, and the plain system error.
  KTRef<IKTString> message = IKTString::CreateWithFormat(
      "getaddrinfo('%s', '%s') failed <%d: %s>", node, service, result, gai_strerror(result));
  PosixError::Throw(message.Get(), result);
}

void Bsd::FreeAddrInfo(addrinfo* list) {
  if (list != nullptr) freeaddrinfo(list);
}

sockaddr_in Bsd::IPv4Addr(in_addr address, int port) {
  sockaddr_in record;
  memset(&record, 0, sizeof record);
  record.sin_family = AF_INET;
  record.sin_port = htons(static_cast<uint16_t>(port));
  record.sin_addr = address;
  return record;
}

sockaddr_in6 Bsd::IPv6Addr(in6_addr address, int port) {
  sockaddr_in6 record;
  memset(&record, 0, sizeof record);
  record.sin6_family = AF_INET6;
  record.sin6_port = htons(static_cast<uint16_t>(port));
  record.sin6_addr = address;
  return record;
}

int Bsd::LastError() { return errno; }

void Bsd::Throw(const char* call, int code) { PosixError::Throw(call, code); }

void Bsd::Throw(int code, const char* format, ...) {
  KTRef<IKTString> text;
  KT_VA_CALL(format, arguments, text = IKTString::CreateWithFormat(format, arguments));
  PosixError::Throw(code, "%@", text.Get());
}

IKTString* Bsd::ToString(const sockaddr* address, int) {
  base::KTAssert::CheckNotNull(address);
  switch (address->sa_family) {
    case AF_UNSPEC:
      return IKTString::UTF8String("<AF_UNSPEC>");
    case AF_UNIX: {
      // Linux lets a path fill the whole field without a NUL.
      const sockaddr_un* local = reinterpret_cast<const sockaddr_un*>(address);
      return IKTString::UTF8String(local->sun_path,
                                   strnlen(local->sun_path, sizeof local->sun_path));
    }
    case AF_INET: {
      const sockaddr_in* inet = reinterpret_cast<const sockaddr_in*>(address);
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&inet->sin_addr);
      return IKTString::Format("%d.%d.%d.%d : %d", bytes[0], bytes[1], bytes[2], bytes[3],
                               static_cast<int>(ntohs(inet->sin_port)));
    }
    case AF_INET6: {
      const sockaddr_in6* inet6 = reinterpret_cast<const sockaddr_in6*>(address);
      const uint8_t* bytes = inet6->sin6_addr.s6_addr;
      int groups[8];
      for (int i = 0; i < 8; ++i) groups[i] = bytes[2 * i] << 8 | bytes[2 * i + 1];
      return IKTString::Format("%X:%X:%X:%X:%X:%X:%X:%X : %d", groups[0], groups[1], groups[2],
                               groups[3], groups[4], groups[5], groups[6], groups[7],
                               static_cast<int>(ntohs(inet6->sin6_port)));
    }
    default:
      return IKTString::String();
  }
}

const char* Bsd::DomainDesc(int family) {
  switch (family) {
    case AF_UNSPEC:
      return "AF_UNSPEC";
    case AF_UNIX:
      return "AF_UNIX";
    case AF_INET:
      return "AF_INET";
    case AF_INET6:
      return "AF_INET6";
    default:
      return "<unknown>";
  }
}

const char* Bsd::TypeDesc(int type) {
  switch (type) {
    case SOCK_STREAM:
      return "SOCK_STREAM";
    case SOCK_DGRAM:
      return "SOCK_DGRAM";
    default:
      return "<unknown>";
  }
}

const char* Bsd::OptDesc(int level, int option) {
  if (level != SOL_SOCKET) return nullptr;
  struct Name {
    int option;
    const char* name;
  };
  static const Name kNames[] = {
      {SO_SNDBUF, "SOL_SOCKET/SO_SNDBUF"},       {SO_RCVBUF, "SOL_SOCKET/SO_RCVBUF"},
      {SO_SNDTIMEO, "SOL_SOCKET/SO_SNDTIMEO"},   {SO_RCVTIMEO, "SOL_SOCKET/SO_RCVTIMEO"},
      {SO_ERROR, "SOL_SOCKET/SO_ERROR"},         {SO_TYPE, "SOL_SOCKET/SO_TYPE"},
  // Darwin's switch that keeps SIGPIPE from a socket's writes; Linux has none.
#ifdef SO_NOSIGPIPE
      {SO_NOSIGPIPE, "SOL_SOCKET/SO_NOSIGPIPE"},
#endif
  };
  for (const Name& entry : kNames) {
    if (entry.option == option) return entry.name;
  }
  return nullptr;
}

}  // namespace net
}  // namespace ktfoundation
