#include "foundation/util/KTLog.h"

#include "foundation/base/KTAssert.h"
#include "foundation/impl/va_call.h"

namespace ktfoundation {
namespace util {

namespace {
// One reference to the current default log; null until first needed. Replaced at start-up only.
IKTLog* gCurrentLog = nullptr;
}  // namespace

IKTLog* KTLog::Default() {
  IKTLog* log = __atomic_load_n(&gCurrentLog, __ATOMIC_ACQUIRE);
  if (log == nullptr) {
    // The standard-error log is immortal: no reference to take.
    IKTLog* expected = nullptr;
    log = IKTLog::StdErrLog();
    if (!__atomic_compare_exchange_n(&gCurrentLog, &expected, log, false, __ATOMIC_ACQ_REL,
                                     __ATOMIC_ACQUIRE)) {
      log = expected;
    }
  }
  return log;
}

void KTLog::SetDefault(IKTLog* log) {
  base::KTAssert::CheckNotNull(log);
  log->Retain();
  IKTLog* previous = __atomic_exchange_n(&gCurrentLog, log, __ATOMIC_ACQ_REL);
  IKTType::Release(previous);
}

#define KT_LOG_AT(level) KT_VA_CALL(format, arguments, Default()->Log(level, format, arguments))

void KTLog::Fatal(const char* format, ...) { KT_LOG_AT(IKTLog::kFatal); }
void KTLog::Error(const char* format, ...) { KT_LOG_AT(IKTLog::kError); }
void KTLog::Warn(const char* format, ...) { KT_LOG_AT(IKTLog::kWarn); }
void KTLog::Info(const char* format, ...) { KT_LOG_AT(IKTLog::kInfo); }
void KTLog::Debug(const char* format, ...) { KT_LOG_AT(IKTLog::kDebug); }
void KTLog::Trace(const char* format, ...) { KT_LOG_AT(IKTLog::kTrace); }
void KTLog::LogVariadic(IKTLog::Level level, const char* format, ...) { KT_LOG_AT(level); }

#undef KT_LOG_AT

void KTLog::Log(IKTLog::Level level, const char* format, va_list arguments) {
  Default()->Log(level, format, arguments);
}

void KTLog::Log(IKTLog::Level level, data::IKTString* message) {
  Default()->LogMsg(level, message);
}

void KTLog::Show(IKTType* object) { Default()->IKTLog::Log(IKTLog::kOff, "%@", object); }

}  // namespace util
}  // namespace ktfoundation
