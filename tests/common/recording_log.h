// A default log that keeps its lines, for tests of what the engine logs.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "foundation/base/IKTType.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/AbstractLog.h"
#include "foundation/util/IKTLog.h"
#include "foundation/util/KTLog.h"

namespace tav::testing {

// Lines are "<LEVEL> <message>", at every level.
class RecordingLog : public ktfoundation::impl::AbstractLog {
 public:
  RecordingLog() { SetLogLevel(kAll); }

  void LogMsg(Level level, ktfoundation::data::IKTString* message) override {
    if (level > LogLevel()) return;
    lines_.push_back(std::string(LevelName(level)) + " " + message->UTF8String());
  }
  void Log(Level level, const char* format, va_list arguments) override {
    if (level > LogLevel()) return;
    LogMsg(level, ktfoundation::data::IKTString::Format(format, arguments));
  }
  using AbstractLog::Log;

  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// Makes a recording log the default for its scope; the standard-error log is the default again
// afterwards.
class ScopedRecordingLog {
 public:
  ScopedRecordingLog() : log_(new RecordingLog) { ktfoundation::util::KTLog::SetDefault(log_); }
  ~ScopedRecordingLog() {
    ktfoundation::util::KTLog::SetDefault(ktfoundation::util::IKTLog::StdErrLog());
    ktfoundation::IKTType::Release(log_);
  }
  ScopedRecordingLog(const ScopedRecordingLog&) = delete;
  ScopedRecordingLog& operator=(const ScopedRecordingLog&) = delete;

  const std::vector<std::string>& Lines() const { return log_->Lines(); }
  void Clear() { log_->Clear(); }

 private:
  RecordingLog* log_;  // one reference of its own
};

}  // namespace tav::testing
