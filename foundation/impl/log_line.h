// The text of one log line.
#pragma once

#include <cstdarg>

#include "foundation/util/IKTLog.h"

namespace ktfoundation {
namespace impl {

class UTF8Builder;

// Appends "%04d-%02d-%02d %02d:%02d:%02d:%03d : %-5s " (local time with milliseconds, the level's
// name), the formatted message and "\n". Format errors reach the caller.
void AppendLogLine(UTF8Builder& line, util::IKTLog::Level level, const char* format,
                   va_list arguments);

}  // namespace impl
}  // namespace ktfoundation
