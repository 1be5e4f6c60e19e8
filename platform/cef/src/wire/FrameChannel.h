// Length-prefixed frames over a stream socket: the channel between the browser-side driver and
// a render process.
#ifndef TAV_PLATFORM_CEF_SRC_WIRE_FRAMECHANNEL_H_
#define TAV_PLATFORM_CEF_SRC_WIRE_FRAMECHANNEL_H_

#include <mutex>
#include <string>

namespace tav::cef {

class FrameChannel {
 public:
  // Takes ownership of |fd|, a connected stream socket.
  explicit FrameChannel(int fd);
  ~FrameChannel();
  FrameChannel(const FrameChannel&) = delete;
  FrameChannel& operator=(const FrameChannel&) = delete;

  int fd() const { return fd_; }

  // Sends one frame whole; any thread. False once the peer is gone.
  bool Send(const std::string& payload);
  // Waits for the next frame; one reader at a time. False at the end of the stream, on an
  // error or on a frame larger than kMaxFrame.
  bool Receive(std::string* payload);
  // Ends the stream both ways: a Receive blocked in another thread returns false.
  void Shutdown();

  static constexpr size_t kMaxFrame = 256u << 20;

 private:
  const int fd_;
  std::mutex send_mutex_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_WIRE_FRAMECHANNEL_H_
