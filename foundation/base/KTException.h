// The concrete base of every foundation exception: a message and a stack trace.
#pragma once

#include <cstdint>

#include "foundation/base/IKTException.h"

namespace ktfoundation {
namespace base {

class KTException : public IKTException {
 public:
  // Keeps the message's Copy() (a mutable string is snapshotted; null is allowed) and captures
  // the stack from the code that builds the exception on.
  explicit KTException(data::IKTString* message);
  // The same, leaving `extraFrames` more callers out of the trace (subclass constructors pass 0
  // to leave themselves out).
  KTException(data::IKTString* message, int32_t extraFrames);
  KTException(const KTException& other);
  ~KTException() override;

  data::IKTString* What() const override;
  util::IKTStackTrace* Trace() const override;

 protected:
  // Tag of the constructor that takes the trace only when there is memory for it.
  struct TraceIfPossible {};
  // For the exception of a failed allocation: raising it must not need memory it may not get,
  // so it goes without a trace rather than fail again. The message must be immortal.
  KTException(data::IKTString* message, int32_t extraFrames, TraceIfPossible) noexcept;

 private:
  data::IKTString* message_;
  util::IKTStackTrace* trace_;
};

}  // namespace base
}  // namespace ktfoundation
