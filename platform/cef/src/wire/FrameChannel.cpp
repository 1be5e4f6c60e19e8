#include "src/wire/FrameChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tav::cef {
namespace {

bool SendAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    // MSG_NOSIGNAL: a peer that has gone is an answer, not a SIGPIPE.
    const ssize_t sent = send(fd, data, length, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

bool ReceiveAll(int fd, char* data, size_t length) {
  while (length > 0) {
    const ssize_t got = recv(fd, data, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

FrameChannel::FrameChannel(int fd) : fd_(fd) {}

FrameChannel::~FrameChannel() { close(fd_); }

FrameChannel::Result FrameChannel::Send(const std::string& payload) {
  if (payload.size() > kMaxFrame) return Result::kTooLarge;
  const uint32_t size = static_cast<uint32_t>(payload.size());
  const unsigned char header[4] = {
      static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
      static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
  std::lock_guard<std::mutex> lock(send_mutex_);
  const bool sent = SendAll(fd_, reinterpret_cast<const char*>(header), sizeof(header)) &&
                    SendAll(fd_, payload.data(), payload.size());
  return sent ? Result::kDone : Result::kEnd;
}

FrameChannel::Result FrameChannel::Receive(std::string* payload) {
  payload->clear();
  char skipped[65536];
  for (size_t part; skip_ > 0; skip_ -= part) {
    part = skip_ < sizeof(skipped) ? skip_ : sizeof(skipped);
    if (!ReceiveAll(fd_, skipped, part)) return Result::kEnd;
  }
  unsigned char header[4];
  if (!ReceiveAll(fd_, reinterpret_cast<char*>(header), sizeof(header))) return Result::kEnd;
  const size_t size = static_cast<size_t>(header[0]) | static_cast<size_t>(header[1]) << 8 |
                      static_cast<size_t>(header[2]) << 16 | static_cast<size_t>(header[3]) << 24;
  if (size > kMaxFrame) {
    skip_ = size;
    return Result::kTooLarge;
  }
  payload->resize(size);
  return ReceiveAll(fd_, payload->data(), size) ? Result::kDone : Result::kEnd;
}

void FrameChannel::Shutdown() { shutdown(fd_, SHUT_RDWR); }

}  // namespace tav::cef
