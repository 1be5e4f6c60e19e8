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

 private:
  data::IKTString* message_;
  util::IKTStackTrace* trace_;
};

}  // namespace base
}  // namespace ktfoundation
