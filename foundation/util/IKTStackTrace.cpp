#include "foundation/util/IKTStackTrace.h"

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

}  // namespace util
}  // namespace ktfoundation
