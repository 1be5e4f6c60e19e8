// Up to 32 return addresses.
#pragma once

#include <cstdint>

#include "foundation/util/IKTStackTrace.h"

namespace ktfoundation {
namespace util {

class BackTrace : public IKTStackTrace {
 public:
  static constexpr int kMaxFrames = 32;

  int32_t Count() const { return count_; }
  void* const* Frames() const { return frames_; }

  // One line per frame; nothing for an empty trace.
  void Describe(data::IKTStringAppender& out) override;

 private:
  friend class IKTStackTrace;
  BackTrace() : count_(0), frames_() {}
  int32_t count_;
  void* frames_[kMaxFrames];
};

}  // namespace util
}  // namespace ktfoundation
