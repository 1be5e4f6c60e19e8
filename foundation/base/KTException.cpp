/*
 * Holds one reference each to a message and a stack trace from construction to destruction. Copies
 * share both objects by retaining them, so copying an exception while throwing it duplicates
 * neither.
 */
#include "foundation/base/KTException.h"

#include "foundation/data/IKTString.h"
#include "foundation/util/IKTStackTrace.h"

namespace ktfoundation {
namespace base {

// The constructors stay out of line so that the frames they skip are really there.
__attribute__((noinline)) KTException::KTException(data::IKTString* message)
    : message_(message != nullptr ? message->Copy().Detach() : nullptr), trace_(nullptr) {
  try {
    trace_ = util::IKTStackTrace::Create(0).Detach();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the message must be
    // released here.
    IKTType::Release(message_);
    throw;
  }
}

__attribute__((noinline)) KTException::KTException(data::IKTString* message, int32_t extraFrames)
    : message_(message != nullptr ? message->Copy().Detach() : nullptr), trace_(nullptr) {
  try {
    // One more than the public constructor's 0, because the direct caller here is a subclass
    // constructor, whose frame is left out too.
    trace_ = util::IKTStackTrace::Create(extraFrames + 1).Detach();
  } catch (...) {
    IKTType::Release(message_);
    throw;
  }
}

// Stores the message without Copy() or Retain; the destructor's Release stays balanced only
// because an immortal object ignores it.
__attribute__((noinline))
KTException::KTException(data::IKTString* message, int32_t extraFrames, TraceIfPossible) noexcept
    : message_(message), trace_(util::IKTStackTrace::CreateIfPossible(extraFrames + 1).Detach()) {}

KTException::KTException(const KTException& other)
    : IKTException(other),
      message_(IKTType::Retain(other.message_)),
      trace_(IKTType::Retain(other.trace_)) {}

KTException::~KTException() {
  IKTType::Release(trace_);
  IKTType::Release(message_);
}

data::IKTString* KTException::What() const { return message_; }

util::IKTStackTrace* KTException::Trace() const { return trace_; }

}  // namespace base
}  // namespace ktfoundation
