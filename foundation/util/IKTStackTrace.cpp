#include "foundation/util/IKTStackTrace.h"

#include "foundation/base/KTMalloc.h"
#include "foundation/util/BackTrace.h"
#include "foundation/util/KTDebug.h"

namespace ktfoundation {
namespace util {

base::KTRef<IKTStackTrace> IKTStackTrace::Create(int skip) {
  BackTrace* trace = new BackTrace();
  // Leaves out the capture itself, this function and its caller, then `skip` more frames.
  trace->count_ = KTDebug::CaptureStackTrace(trace->frames_, BackTrace::kMaxFrames, skip + 2);
  return base::KTRef<IKTStackTrace>::Adopt(trace);
}

base::KTRef<IKTStackTrace> IKTStackTrace::CreateIfPossible(int skip) noexcept {
  void* memory = base::KTMalloc::TryAllocate(sizeof(BackTrace));
  if (memory == nullptr) return base::KTRef<IKTStackTrace>();
  // Placed with a count of 1 into memory from the heap, which its deleting destructor frees.
  BackTrace* trace = new (memory) BackTrace();
  trace->count_ = KTDebug::CaptureStackTrace(trace->frames_, BackTrace::kMaxFrames, skip + 2);
  return base::KTRef<IKTStackTrace>::Adopt(trace);
}

}  // namespace util
}  // namespace ktfoundation
