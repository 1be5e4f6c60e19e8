/*
 * Renders the captured frames as text by handing the array and its count to KTDebug.
 */
#include "foundation/util/BackTrace.h"

#include "foundation/util/KTDebug.h"

namespace ktfoundation {
namespace util {

void BackTrace::Describe(data::IKTStringAppender& out) {
  KTDebug::PrintStackTrace(frames_, count_, out);
}

}  // namespace util
}  // namespace ktfoundation
