/*
 * Connects a Unix-domain stream socket, or takes over an accepted one, and moves bytes over it
 * through the Bsd wrappers, which report failure by throwing. A constructor either ends with a
 * copy of the name and an open descriptor, or closes the descriptor and throws. After that fd_ is
 * the state the methods share: Close sets it to -1, and so does a Read or Write that times out, by
 * way of HandleIOException. BSDPipeServer uses the same static helpers for its address and socket
 * options.
 */
#include "foundation/io/BSDNamedPipe.h"

#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "foundation/base/IKTException.h"
#include "foundation/base/KTAssert.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/KTTimeOut.h"
#include "foundation/net/Bsd.h"
#include "foundation/system/KTSysError.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace io {

using data::IKTString;
using net::Bsd;

namespace {

// Darwin's address holds 104 bytes of path, its NUL included; Linux's would hold 108. Names are
// kept to what both take, so that one name works on either.
constexpr size_t kPathRoom = 104;
constexpr double kMicrosecond = 1e-6;

// Bsd's calls take an int length, so a larger request is cut short: 3,000,000,000 becomes
// 2,147,483,647, and the caller learns from the returned count how much really moved.
int ClampedLength(size_t length) {
  return length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

void SetIntOption(int fd, int option, int value) {
  Bsd::SetSockOpt(fd, SOL_SOCKET, option, &value, static_cast<int>(sizeof value));
}

int GetIntOption(int fd, int option) {
  int value = 0;
  int length = static_cast<int>(sizeof value);
  Bsd::GetSockOpt(fd, SOL_SOCKET, option, &value, &length);
  return value;
}

// Only Darwin has the option; Bsd::Send keeps SIGPIPE away on Linux.
void SetNoSigPipe(int fd) {
#ifdef SO_NOSIGPIPE
  SetIntOption(fd, SO_NOSIGPIPE, 1);
#else
  (void)fd;
#endif
}

}  // namespace

sockaddr_un BSDNamedPipe::MakeAddress(IKTString* name) {
  base::KTAssert::CheckNotNull(name);
  sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  static_assert(sizeof address.sun_path >= kPathRoom, "the address holds the path");
  const int32_t length = name->Length();
  // The byte limit is left to the conversion, since Length does not count UTF-8 bytes: sixty "é"
  // have length 60 but need 120 bytes, too many for the 104 with the NUL.
  bool valid =
      length > 0 && name->GetCString(address.sun_path, kPathRoom, util::IKTEncoding::UTF8());
  // A NUL inside the name would end the path early; one in front selects Linux's abstract names.
  for (int32_t i = 0; valid && i < length; ++i) valid = name->Get(i) != 0;
  if (!valid) base::IKTException::Throw("Invalid Unix Socket name: %@", name);
  return address;
}

void BSDNamedPipe::ApplySockOpts(int fd, int sendBufferSize, int receiveBufferSize) {
  if (sendBufferSize > 0) SetIntOption(fd, SO_SNDBUF, sendBufferSize);
  if (receiveBufferSize > 0) SetIntOption(fd, SO_RCVBUF, receiveBufferSize);
  SetNoSigPipe(fd);
}

BSDNamedPipe::BSDNamedPipe(IKTString* name, Mode, int sendBufferSize, int receiveBufferSize)
    : name_(nullptr), fd_(-1) {
  base::KTAssert::CheckNotNull(name);
  name_ = name->Copy().Detach();
  try {
    const sockaddr_un address = MakeAddress(name_);
    fd_ = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
    Bsd::Connect(fd_, reinterpret_cast<const sockaddr*>(&address),
                 static_cast<int>(sizeof address));
    ApplySockOpts(fd_, sendBufferSize, receiveBufferSize);
  } catch (...) {
    // No destructor runs for a constructor that throws, so both members are given back here. fd_
    // is still -1 when the address or the socket itself failed.
    if (fd_ != -1) Bsd::TryClose(fd_);
    IKTType::Release(name_);
    throw;
  }
}

BSDNamedPipe::BSDNamedPipe(IKTString* name, int fd) : name_(nullptr), fd_(fd) {
  try {
    // Checked inside the try, unlike in the other constructor, because the descriptor is already
    // owned here and a null name must close it too.
    base::KTAssert::CheckNotNull(name);
    name_ = name->Copy().Detach();
    SetNoSigPipe(fd_);
  } catch (...) {
    Bsd::TryClose(fd_);
    IKTType::Release(name_);
    throw;
  }
}

BSDNamedPipe::~BSDNamedPipe() {
  BSDNamedPipe::Close();
  IKTType::Release(name_);
}

void BSDNamedPipe::HandleIOException(const system::KTSysError& error) {
  // An expired SO_RCVTIMEO or SO_SNDTIMEO reads as a call that would block.
  if (error.Domain() == system::PosixError::kDomain && error.Code() == EAGAIN) {
    Close();
    KTTimeOut::Throw("Pipe operation timed out");
  }
  // Rethrows the exception in flight with its own type, which works only while a caller's catch
  // block is active; outside one it would end the process.
  throw;
}

size_t BSDNamedPipe::Read(void* buffer, size_t length) {
  try {
    return static_cast<size_t>(Bsd::Recv(fd_, buffer, ClampedLength(length), 0));
  } catch (const system::KTSysError& error) {
    // Does not return, so no path falls off the end of the function without a value.
    HandleIOException(error);
  }
}

size_t BSDNamedPipe::Write(const void* buffer, size_t length) {
  try {
    return static_cast<size_t>(Bsd::Send(fd_, buffer, ClampedLength(length), 0));
  } catch (const system::KTSysError& error) {
    HandleIOException(error);
  }
}

void BSDNamedPipe::Close() {
  if (fd_ == -1) return;
  Bsd::TryClose(fd_);
  // Makes a second Close, such as the destructor's, do nothing; otherwise it could close an
  // unrelated file that has since been given the same number.
  fd_ = -1;
}

double BSDNamedPipe::GetTimeout() {
  double seconds = 0;
  // Only the receive limit is read, which answers for both directions because SetTimeout gives
  // them the same value.
  Bsd::GetSockOpt(fd_, SOL_SOCKET, SO_RCVTIMEO, seconds);
  return seconds;
}

IKTTimeoutChannel* BSDNamedPipe::SetTimeout(double seconds) {
  // Written as a negation so that NaN is refused as well, which `seconds < 0` would let through.
  // Zero passes and means no limit; 0.0000002 is raised to 0.000001 below.
  if (!(seconds >= 0)) base::KTIllegalArgument::Throw("timeout < 0");
  // The system counts in microseconds, where less than one would read as no limit at all.
  const double limit = seconds > 0 && seconds < kMicrosecond ? kMicrosecond : seconds;
  Bsd::SetSockOpt(fd_, SOL_SOCKET, SO_SNDTIMEO, limit);
  Bsd::SetSockOpt(fd_, SOL_SOCKET, SO_RCVTIMEO, limit);
  return this;
}

int BSDNamedPipe::SendBufferSize() { return GetIntOption(fd_, SO_SNDBUF); }

IKTNamedPipe* BSDNamedPipe::SendBufferSize(int size) {
  // Passed on as given, whereas ApplySockOpts skips sizes of 0 or less.
  SetIntOption(fd_, SO_SNDBUF, size);
  return this;
}

int BSDNamedPipe::ReceiveBufferSize() { return GetIntOption(fd_, SO_RCVBUF); }

IKTNamedPipe* BSDNamedPipe::ReceiveBufferSize(int size) {
  SetIntOption(fd_, SO_RCVBUF, size);
  return this;
}

}  // namespace io
}  // namespace ktfoundation
