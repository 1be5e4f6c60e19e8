// The socket wrappers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/io/KTFileNotFound.h"
#include "foundation/net/Bsd.h"
#include "foundation/system/KTSysError.h"
#include "foundation/system/PosixError.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using net::Bsd;
using testing_support::IsCloseOnExec;
using testing_support::PoolTest;
using testing_support::RunInChild;
using testing_support::TempDir;
using testing_support::Text;

class SocketTest : public PoolTest {};

// Clearing the record first and copying at most sizeof sun_path - 1 bytes keeps the last byte NUL,
// so the path is always terminated. On Linux the field holds 108 bytes, so a path over 107
// characters is cut without notice and would name another file.
sockaddr_un UnixAddress(const std::string& path) {
  sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// Taking const void* lets one helper serve the IPv4, IPv6 and Unix records without casts. Nothing
// checks the argument's type, so the caller must pass a real socket address and its own size
// beside it.
const sockaddr* Raw(const void* address) { return static_cast<const sockaddr*>(address); }

// Gives the text of the error the call raises. Other exception types pass through and fail the
// test, and the fallback text matches none of the expected messages, so a call that wrongly
// succeeds shows up in the comparison.
template <typename Call>
std::string MessageOf(Call call) {
  try {
    call();
  } catch (const system::KTSysError& e) {
    return Text(e.What());
  }
  return "(nothing raised)";
}

TEST_F(SocketTest, AddressesAsText) {
  in_addr loopback4;
  inet_pton(AF_INET, "127.0.0.1", &loopback4);
  const sockaddr_in v4 = Bsd::IPv4Addr(loopback4, 80);
  EXPECT_EQ(Text(Bsd::ToString(Raw(&v4), sizeof v4)), "127.0.0.1 : 80");

  const sockaddr_in6 v6 = Bsd::IPv6Addr(in6addr_loopback, 80);
  // IPv6 text lists all eight groups, without the usual "::" shortening and without leading zeros.
  EXPECT_EQ(Text(Bsd::ToString(Raw(&v6), sizeof v6)), "0:0:0:0:0:0:0:1 : 80");
  in6_addr some;
  // The "::" here stands for four zero groups: fe80, four zeros, ab, cdef and 1234 make eight. The
  // letters also come out in upper case. Port 65535 is the largest possible and would print as -1
  // if it were read as a signed 16-bit number.
  inet_pton(AF_INET6, "fe80::ab:cdef:1234", &some);
  const sockaddr_in6 other6 = Bsd::IPv6Addr(some, 65535);
  EXPECT_EQ(Text(Bsd::ToString(Raw(&other6), sizeof other6)), "FE80:0:0:0:0:AB:CDEF:1234 : 65535");

  const sockaddr_un local = UnixAddress("/tmp/some.socket");
  // The length passed covers the whole record, padding included, so the text has to end at the
  // first NUL rather than at the length.
  EXPECT_EQ(Text(Bsd::ToString(Raw(&local), sizeof local)), "/tmp/some.socket");
  // A path that fills the whole field has no NUL on Linux.
  sockaddr_un full;
  full.sun_family = AF_UNIX;
  memset(full.sun_path, 'p', sizeof full.sun_path);
  // Here the length is the only thing that ends the path, so reading on to a NUL would run past
  // the record.
  EXPECT_EQ(Text(Bsd::ToString(Raw(&full), sizeof full)), std::string(sizeof full.sun_path, 'p'));

  sockaddr unspecified = {};
  unspecified.sa_family = AF_UNSPEC;
  EXPECT_EQ(Text(Bsd::ToString(&unspecified, sizeof unspecified)), "<AF_UNSPEC>");
  sockaddr unknown = {};
  unknown.sa_family = AF_APPLETALK;
  // A family without a text form gives empty text, unlike AF_UNSPEC, which gives its name in angle
  // brackets.
  EXPECT_EQ(Text(Bsd::ToString(&unknown, sizeof unknown)), "");
}

TEST_F(SocketTest, AddressRecordsKeepTheCallersBytes) {
  in_addr address;
  address.s_addr = htonl(0x0A000102);
  const sockaddr_in v4 = Bsd::IPv4Addr(address, 0x1234);
  EXPECT_EQ(v4.sin_family, AF_INET);
  EXPECT_EQ(v4.sin_port, htons(0x1234));
  EXPECT_EQ(v4.sin_addr.s_addr, address.s_addr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v4.sin_zero), 8), std::string(8, '\0'));

  const sockaddr_in6 v6 = Bsd::IPv6Addr(in6addr_loopback, 443);
  EXPECT_EQ(v6.sin6_family, AF_INET6);
  EXPECT_EQ(v6.sin6_port, htons(443));
  EXPECT_EQ(v6.sin6_flowinfo, 0u);
  EXPECT_EQ(v6.sin6_scope_id, 0u);
  EXPECT_EQ(memcmp(&v6.sin6_addr, &in6addr_loopback, sizeof v6.sin6_addr), 0);
}

TEST_F(SocketTest, NamesOfFamiliesTypesAndOptions) {
  EXPECT_STREQ(Bsd::DomainDesc(AF_UNSPEC), "AF_UNSPEC");
  EXPECT_STREQ(Bsd::DomainDesc(AF_UNIX), "AF_UNIX");
  EXPECT_STREQ(Bsd::DomainDesc(AF_INET), "AF_INET");
  EXPECT_STREQ(Bsd::DomainDesc(AF_INET6), "AF_INET6");
  // AF_PACKET is a real Linux family, but one without a name here. Unnamed families and types give
  // a printable placeholder, never null.
  EXPECT_STREQ(Bsd::DomainDesc(AF_PACKET), "<unknown>");
  EXPECT_STREQ(Bsd::TypeDesc(SOCK_STREAM), "SOCK_STREAM");
  EXPECT_STREQ(Bsd::TypeDesc(SOCK_DGRAM), "SOCK_DGRAM");
  EXPECT_STREQ(Bsd::TypeDesc(SOCK_RAW), "<unknown>");
  EXPECT_STREQ(Bsd::OptDesc(SOL_SOCKET, SO_SNDBUF), "SOL_SOCKET/SO_SNDBUF");
  EXPECT_STREQ(Bsd::OptDesc(SOL_SOCKET, SO_RCVBUF), "SOL_SOCKET/SO_RCVBUF");
  EXPECT_STREQ(Bsd::OptDesc(SOL_SOCKET, SO_SNDTIMEO), "SOL_SOCKET/SO_SNDTIMEO");
  EXPECT_STREQ(Bsd::OptDesc(SOL_SOCKET, SO_RCVTIMEO), "SOL_SOCKET/SO_RCVTIMEO");
  EXPECT_STREQ(Bsd::OptDesc(SOL_SOCKET, SO_ERROR), "SOL_SOCKET/SO_ERROR");
  EXPECT_STREQ(Bsd::OptDesc(SOL_SOCKET, SO_TYPE), "SOL_SOCKET/SO_TYPE");
  // Options differ from families and types: one without a name gives null, so a caller must test
  // the result before printing it.
  EXPECT_EQ(Bsd::OptDesc(SOL_SOCKET, SO_KEEPALIVE), nullptr);
  // The level is part of the lookup. The number of SO_SNDBUF means something else under
  // IPPROTO_TCP and must not borrow the SOL_SOCKET name.
  EXPECT_EQ(Bsd::OptDesc(IPPROTO_TCP, SO_SNDBUF), nullptr);
}

// Descriptor -1 makes the kernel refuse each call whatever the option. Calling rfind with position
// 0 tests for a prefix, which leaves out the error code and system text that follow "failed <".
TEST_F(SocketTest, OptionFailuresNameTheOption) {
  const int value = 4096;
  const std::string named =
      MessageOf([&] { Bsd::SetSockOpt(-1, SOL_SOCKET, SO_SNDBUF, &value, 4); });
  EXPECT_EQ(named.rfind("setsockopt(<SOL_SOCKET/SO_SNDBUF>) failed <", 0), 0u) << named;
  const std::string numbered =
      MessageOf([&] { Bsd::SetSockOpt(-1, IPPROTO_TCP, TCP_NODELAY, &value, 4); });
  // An option without a name is reported by its numbers, on Linux "setsockopt(level=6, opt=1)
  // failed <".
  EXPECT_EQ(numbered.rfind("setsockopt(level=" + std::to_string(IPPROTO_TCP) +
                               ", opt=" + std::to_string(TCP_NODELAY) + ") failed <",
                           0),
            0u)
      << numbered;
  int length = 4;
  int read = 0;
  const std::string got =
      MessageOf([&] { Bsd::GetSockOpt(-1, SOL_SOCKET, SO_TYPE, &read, &length); });
  EXPECT_EQ(got.rfind("getsockopt(<SOL_SOCKET/SO_TYPE>) failed <", 0), 0u) << got;
}

TEST_F(SocketTest, OptionsTimeoutsAndBlocking) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  // The overload taking a double handles timeouts in seconds, so 1.25 stands for 1 second and
  // 250000 microseconds in the kernel's timeval.
  Bsd::SetSockOpt(ends[0], SOL_SOCKET, SO_RCVTIMEO, 1.25);
  double seconds = 0;
  Bsd::GetSockOpt(ends[0], SOL_SOCKET, SO_RCVTIMEO, seconds);
  // At 100 ticks a second a tick lasts 0.01 s, so the tolerance is just over one tick.
  EXPECT_NEAR(seconds, 1.25, 0.011);  // the kernel keeps whole clock ticks
  int type = 0;
  int length = sizeof type;
  Bsd::GetSockOpt(ends[0], SOL_SOCKET, SO_TYPE, &type, &length);
  EXPECT_EQ(type, SOCK_STREAM);

  EXPECT_FALSE(Bsd::IsNonBlocking(ends[0]));
  // This has to come before the receive: the other end is open and has sent nothing, so a blocking
  // receive would sit out the 1.25 s timeout set above.
  Bsd::SetNonBlocking(ends[0], true);
  EXPECT_TRUE(Bsd::IsNonBlocking(ends[0]));
  char byte;
  try {
    Bsd::Recv(ends[0], &byte, 1, 0);
    ADD_FAILURE() << "a non-blocking receive without data returned";
  } catch (const system::KTSysError& e) {
    EXPECT_EQ(e.Code(), EAGAIN);
  }
  Bsd::SetNonBlocking(ends[0], false);
  EXPECT_FALSE(Bsd::IsNonBlocking(ends[0]));
  Bsd::Close(ends[0]);
  EXPECT_TRUE(Bsd::TryClose(ends[1]));
  // A second close hits a descriptor number that is no longer open. TryClose reports that as
  // false, while Close raises. Nothing may open a descriptor between these lines, or the number
  // could be reused and the close would succeed.
  EXPECT_FALSE(Bsd::TryClose(ends[1]));
  EXPECT_THROW(Bsd::Close(ends[1]), system::KTSysError);
}

TEST_F(SocketTest, CanReadPollsWaitsAndAnswers) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  EXPECT_FALSE(Bsd::CanRead(ends[0], 0));
  EXPECT_FALSE(Bsd::CanRead(ends[0], 0.0009));  // below a millisecond: no wait
  std::thread writer([&] { EXPECT_EQ(Bsd::Send(ends[1], "x", 1, 0), 1); });
  EXPECT_TRUE(Bsd::CanRead(ends[0], -1));  // without limit, until the writer's byte comes
  writer.join();
  // CanRead only looks and takes nothing from the socket, so the byte is still waiting.
  EXPECT_TRUE(Bsd::CanRead(ends[0], 0));
  close(ends[0]);
  close(ends[1]);
}

TEST_F(SocketTest, UnixStreamServerRoundTrip) {
  TempDir folder;
  const sockaddr_un address = UnixAddress(folder.Path("server.socket"));
  const int server = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_TRUE(IsCloseOnExec(server));
  Bsd::Bind(server, Raw(&address), sizeof address);
  Bsd::Listen(server, 5);
  sockaddr_un peer;
  int peerLength = sizeof peer;
  // A listening socket has no peer. That is answered with false instead of an error.
  EXPECT_FALSE(Bsd::GetPeerName(server, reinterpret_cast<sockaddr*>(&peer), &peerLength));

  const int client = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  // The connection is queued in the listen backlog, so Connect returns before Accept is called and
  // one thread can play both sides.
  Bsd::Connect(client, Raw(&address), sizeof address);
  sockaddr_un accepted;
  int acceptedLength = sizeof accepted;
  const int connection =
      Bsd::Accept(server, reinterpret_cast<sockaddr*>(&accepted), &acceptedLength);
  EXPECT_TRUE(IsCloseOnExec(connection));
  // The client was never bound to a path, so its address carries little more than the family. Only
  // a positive length is checked, not a name.
  EXPECT_GT(acceptedLength, 0);

  // The length is both input and output: it must hold the buffer's size again before each call.
  peerLength = sizeof peer;
  ASSERT_TRUE(Bsd::GetPeerName(client, reinterpret_cast<sockaddr*>(&peer), &peerLength));
  EXPECT_EQ(Text(Bsd::ToString(Raw(&peer), peerLength)), folder.Path("server.socket"));
  sockaddr_un own;
  int ownLength = sizeof own;
  Bsd::GetSockName(server, reinterpret_cast<sockaddr*>(&own), &ownLength);
  EXPECT_EQ(Text(Bsd::ToString(Raw(&own), ownLength)), folder.Path("server.socket"));

  EXPECT_EQ(Bsd::Send(client, "hello", 5, 0), 5);
  char text[8] = {};
  // The buffer is zeroed and larger than the five bytes received, so the text stays terminated for
  // the comparison below.
  EXPECT_EQ(Bsd::Recv(connection, text, sizeof text, 0), 5);
  EXPECT_STREQ(text, "hello");
  Bsd::Shutdown(client, Bsd::kShutdownSend);
  // Once the sender has shut down and its data is read, a receive returns 0, the end of the
  // stream.
  EXPECT_EQ(Bsd::Recv(connection, text, sizeof text, 0), 0);

  // The path is taken: a second server cannot bind it.
  const int second = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  try {
    Bsd::Bind(second, Raw(&address), sizeof address);
    ADD_FAILURE() << "bound a taken path";
  } catch (const system::KTSysError& e) {
    EXPECT_EQ(e.Code(), EADDRINUSE);
    EXPECT_EQ(Text(e.What()).rfind("bind(" + folder.Path("server.socket") + ") failed <", 0), 0u);
  }
  for (int fd : {second, connection, client, server}) Bsd::Close(fd);
}

TEST_F(SocketTest, AcceptWaitsOnThroughSignals) {
  TempDir folder;
  const sockaddr_un address = UnixAddress(folder.Path("server.socket"));
  const int server = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  Bsd::Bind(server, Raw(&address), sizeof address);
  // Listening before the child starts matters, as a connect to a socket that isn't listening is
  // refused.
  Bsd::Listen(server, 5);
  EXPECT_EQ(testing_support::RunInterruptedInChild(
                [server] { return Bsd::Accept(server, nullptr, nullptr) >= 0; },
                [&address] {
                  const int client = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
                  Bsd::Connect(client, Raw(&address), sizeof address);
                }),
            0);
  Bsd::Close(server);
}

// ENOENT from connect arrives as the file error type, still carrying the POSIX code and domain.
// ENOENT is 2, hence "<2: " in the message.
TEST_F(SocketTest, ConnectingToAMissingSocketFileIsFileNotFound) {
  TempDir folder;
  const sockaddr_un address = UnixAddress(folder.Path("missing.socket"));
  const int client = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  try {
    Bsd::Connect(client, Raw(&address), sizeof address);
    ADD_FAILURE() << "connected to nothing";
  } catch (const io::KTFileNotFound& e) {
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_EQ(e.Domain(), system::PosixError::kDomain);
    EXPECT_EQ(Text(e.What()).rfind("connect(" + folder.Path("missing.socket") + ") failed <2: ", 0),
              0u)
        << Text(e.What());
  }
  Bsd::Close(client);
}

// Runs in a child because SIGPIPE's default action ends the process. Restoring that default
// matters: an inherited "ignore" would let the test pass even if Send let the signal through.
// Results 1, 2 and 3 tell apart a failed setup, a wrong code and no error.
TEST_F(SocketTest, SendingToAGonePeerIsEpipeWithoutSigpipe) {
  const int status = RunInChild([] {
    signal(SIGPIPE, SIG_DFL);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 1;
    close(ends[1]);
    try {
      Bsd::Send(ends[0], "x", 1, 0);
    } catch (const system::KTSysError& e) {
      return e.Code() == EPIPE ? 0 : 2;
    }
    return 3;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(SocketTest, AddressLookup) {
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  // The numeric flags rule out name lookups, so the test needs no network and the malformed host
  // below fails at once.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* list = Bsd::GetAddrInfo("127.0.0.1", "8080", &hints);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Text(Bsd::ToString(list->ai_addr, static_cast<int>(list->ai_addrlen))),
            "127.0.0.1 : 8080");
  Bsd::FreeAddrInfo(list);
  // Freeing a null list is allowed and does nothing.
  Bsd::FreeAddrInfo(nullptr);
  const std::string message = MessageOf([&] { Bsd::GetAddrInfo("not an address", "80", &hints); });
  EXPECT_EQ(message.rfind("getaddrinfo('not an address', '80') failed <", 0), 0u) << message;
}

TEST_F(SocketTest, ThrowForms) {
  errno = EBADF;
  EXPECT_EQ(Bsd::LastError(), EBADF);
  // With the call's name first, the message adds "() failed" itself: "recv() failed <107: ...>" on
  // Linux.
  const std::string plain = MessageOf([] { Bsd::Throw("recv", ENOTCONN); });
  EXPECT_EQ(plain, std::string("recv() failed <") + std::to_string(ENOTCONN) + ": " +
                       Text(system::PosixError::ToString(ENOTCONN)) + ">");
  // With the code first, the rest is a printf format and its arguments, and only the code and
  // system text are appended, without "failed": "dial(x, 7) <111: ...>" on Linux.
  const std::string formatted = MessageOf([] { Bsd::Throw(ECONNREFUSED, "dial(%s, %d)", "x", 7); });
  EXPECT_EQ(formatted, std::string("dial(x, 7) <") + std::to_string(ECONNREFUSED) + ": " +
                           Text(system::PosixError::ToString(ECONNREFUSED)) + ">");
}

}  // namespace
}  // namespace ktfoundation
