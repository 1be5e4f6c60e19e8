// The log interface and its levels.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace util {

class IKTLog : public IKTType {
 public:
  // A message is written when its level is at or below the log's level. Any 32-bit value is a
  // level; only -1 to 6 have names.
  typedef int32_t Level;
  static constexpr Level kOff = -1;
  static constexpr Level kFatal = 0;
  static constexpr Level kError = 1;
  static constexpr Level kWarn = 2;
  static constexpr Level kInfo = 3;
  static constexpr Level kDebug = 4;
  static constexpr Level kTrace = 5;
  static constexpr Level kAll = 6;

  virtual Level LogLevel() = 0;
  virtual void SetLogLevel(Level level) = 0;
  // Writes the message unchanged; never throws.
  virtual void LogMsg(Level level, data::IKTString* message) = 0;
  // Formats and writes one line; format errors reach the caller.
  virtual void Log(Level level, const char* format, va_list arguments) = 0;

  // The virtual Log, swallowing every exception it raises. A template, so that a literal 0
  // argument can never be taken for a null va_list.
  template <typename... Arguments>
  void Log(Level level, const char* format, Arguments... arguments) {
    LogVariadic(level, format, arguments...);
  }

  // "OFF", "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE", "ALL"; "" for any other value.
  static const char* LevelName(Level level);

  // The log on the standard-error channel (immortal), level INFO.
  static IKTLog* StdErrLog();
  // A new log over the file (autoreleased), level INFO: every line goes to the end of the file,
  // which is emptied first unless `append` is asked, and an empty file starts with the UTF-8
  // byte-order mark. Failures to open or mark the file raise the system errors.
  static IKTLog* FileLog(data::IKTString* path, bool append);

 protected:
  IKTLog() {}

 private:
  void LogVariadic(Level level, const char* format, ...);
};

}  // namespace util
}  // namespace ktfoundation
