#include "foundation/util/IKTLog.h"

#include "foundation/base/KTStaticInstance.h"
#include "foundation/impl/thread_end.h"
#include "foundation/impl/va_call.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/util/StdStreamLog.h"

namespace ktfoundation {
namespace util {

void IKTLog::LogVariadic(Level level, const char* format, ...) {
  try {
    KT_VA_CALL(format, arguments, Log(level, format, arguments));
  } catch (...) {
    // Nothing gets out but the end of the thread itself.
    impl::RethrowThreadEnd();
  }
}

const char* IKTLog::LevelName(Level level) {
  static const char* const kNames[] = {"OFF",  "FATAL", "ERROR", "WARN",
                                       "INFO", "DEBUG", "TRACE", "ALL"};
  return level >= kOff && level <= kAll ? kNames[level + 1] : "";
}

namespace {
class StdErrorStreamLog : public StdStreamLog {
 public:
  StdErrorStreamLog() : StdStreamLog(io::IKTChannel::StdError()) {}
};
}  // namespace

IKTLog* IKTLog::StdErrLog() { return base::KTStaticInstance<StdErrorStreamLog>(); }

IKTLog* IKTLog::FileLog(data::IKTString* path, bool append) {
  return StdStreamLog::OpenFile(path, append).AutoRelease();
}

}  // namespace util
}  // namespace ktfoundation
