// Static entry points that write through the process-wide default log.
#pragma once

#include <cstdarg>

#include "foundation/util/IKTLog.h"

namespace ktfoundation {
namespace util {

// The formatting operations take the library's format language; a format error reaches the
// caller (only Show swallows).
class KTLog {
 public:
  // The default log; the standard-error log until SetDefault is called.
  static IKTLog* Default();
  // Retains the new log, makes it the default and releases the previous one. Meant for start-up,
  // before other threads log.
  static void SetDefault(IKTLog* log);

  static void Fatal(const char* format, ...);
  static void Error(const char* format, ...);
  static void Warn(const char* format, ...);
  static void Info(const char* format, ...);
  static void Debug(const char* format, ...);
  static void Trace(const char* format, ...);
  // A template, so that a literal 0 argument can never be taken for a null va_list.
  template <typename... Arguments>
  static void Log(IKTLog::Level level, const char* format, Arguments... arguments) {
    LogVariadic(level, format, arguments...);
  }
  static void Log(IKTLog::Level level, const char* format, va_list arguments);
  static void Log(IKTLog::Level level, data::IKTString* message);
  // "%@" of the object at level OFF, so it is written whatever the log's level.
  static void Show(IKTType* object);

 private:
  static void LogVariadic(IKTLog::Level level, const char* format, ...);
};

}  // namespace util
}  // namespace ktfoundation
