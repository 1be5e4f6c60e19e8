// The default log: one write of each whole line to standard error.
#pragma once

#include "foundation/impl/AbstractLog.h"

namespace ktfoundation {
namespace impl {

// Writes straight to descriptor 2, so that lines from different threads never mix.
class StdErrorLog : public AbstractLog {
 public:
  StdErrorLog() {}
  void LogMsg(Level level, data::IKTString* message) override;
  void Log(Level level, const char* format, va_list arguments) override;
  using AbstractLog::Log;
};

}  // namespace impl
}  // namespace ktfoundation
