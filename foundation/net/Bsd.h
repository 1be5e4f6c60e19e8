// Thin wrappers of the socket calls: each raises on failure, so callers never test results.
#pragma once

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace net {

// Unless said otherwise a wrapper fails when the call answers -1 and then raises through
// system::PosixError with errno: "%s() failed <%d: %s>" with the call's name, or the message
// given for the wrapper followed by " <%d: %s>". Every socket the wrappers make is close-on-exec,
// and no send raises SIGPIPE: a peer that went away gives EPIPE instead.
class Bsd {
 public:
  enum ShutdownMode {
    kShutdownReceive = SHUT_RD,
    kShutdownSend = SHUT_WR,
    kShutdownBoth = SHUT_RDWR,
  };

  static int Socket(int domain, int type, int protocol);
  // "bind(%@) failed" with the address's text.
  static void Bind(int fd, const sockaddr* address, int length);
  static void Listen(int fd, int backlog);
  // The peer's address and its length are written back (both may be null); waits on through
  // signals.
  static int Accept(int fd, sockaddr* address, int* length);
  // "connect(%@) failed" with the address's text.
  static void Connect(int fd, const sockaddr* address, int length);
  // One call each; Recv answers 0 at the end of the stream.
  static int Send(int fd, const void* buffer, int length, int flags);
  static int Recv(int fd, void* buffer, int length, int flags);
  static int GetSockName(int fd, sockaddr* address, int* length);
  // False for a socket that is not connected; other failures raise "getpeername() failed".
  static bool GetPeerName(int fd, sockaddr* address, int* length);
  // "setsockopt(<%s>) failed" with the option's name, or "setsockopt(level=%d, opt=%d) failed".
  static void SetSockOpt(int fd, int level, int option, const void* value, int length);
  static void GetSockOpt(int fd, int level, int option, void* value, int* length);
  // Time-value options, in seconds.
  static void SetSockOpt(int fd, int level, int option, double seconds);
  static void GetSockOpt(int fd, int level, int option, double& seconds);

  static bool IsNonBlocking(int fd);
  // Answers the result of setting the flags.
  static int SetNonBlocking(int fd, bool on);
  // Whether data can be read within the seconds (0 polls without waiting, a negative value waits
  // without limit).
  static bool CanRead(int fd, double seconds);
  static void Shutdown(int fd, ShutdownMode how);
  static void Close(int fd);
  // Never raises: whether the close succeeded.
  static bool TryClose(int fd);

  // The caller frees the list with FreeAddrInfo. Failures raise "getaddrinfo('%s', '%s') failed"
  // with getaddrinfo's own code and text (errno's for a system failure).
  static addrinfo* GetAddrInfo(const char* node, const char* service, const addrinfo* hints);
  // Nothing for null.
  static void FreeAddrInfo(addrinfo* list);

  // The address (already in network order) and the port, the rest zero.
  static sockaddr_in IPv4Addr(in_addr address, int port);
  static sockaddr_in6 IPv6Addr(in6_addr address, int port);

  static int LastError();
  // "%s() failed <%d: %s>" with the code.
  [[noreturn]] static void Throw(const char* call, int code);
  // The caller's text followed by " <%d: %s>".
  [[noreturn]] static void Throw(int code, const char* format, ...);

  // By the address's family: "<AF_UNSPEC>", a Unix socket's path, "%d.%d.%d.%d : %d",
  // "%X:%X:%X:%X:%X:%X:%X:%X : %d", or an empty string for any other family (autoreleased).
  static data::IKTString* ToString(const sockaddr* address, int length);
  // "AF_UNSPEC", "AF_UNIX", "AF_INET", "AF_INET6" or "<unknown>".
  static const char* DomainDesc(int family);
  // "SOCK_STREAM", "SOCK_DGRAM" or "<unknown>".
  static const char* TypeDesc(int type);
  // "SOL_SOCKET/SO_SNDBUF" and the other socket-level options; null for any other pair.
  static const char* OptDesc(int level, int option);
};

}  // namespace net
}  // namespace ktfoundation
