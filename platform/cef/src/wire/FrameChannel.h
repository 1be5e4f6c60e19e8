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

  enum class Result { kDone, kTooLarge, kEnd };

  // Sends one frame whole; any thread. kTooLarge (nothing sent) for a payload larger than
  // kMaxFrame, kEnd once the peer is gone.
  Result Send(const std::string& payload);
  // Waits for the next frame; one reader at a time. kTooLarge at once when the peer announced a
  // frame larger than kMaxFrame (the next call skips its bytes first, so the frame after it
  // reads as it should); kEnd at the end of the stream or on an error.
  Result Receive(std::string* payload);
  // Ends the stream both ways: a Receive blocked in another thread returns false.
  void Shutdown();

  static constexpr size_t kMaxFrame = 256u << 20;

 private:
  const int fd_;
  std::mutex send_mutex_;
  size_t skip_ = 0;  // the reader's: bytes of a refused frame still to skip
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_WIRE_FRAMECHANNEL_H_
