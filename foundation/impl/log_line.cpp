#include "foundation/impl/log_line.h"

#include <sys/time.h>
#include <time.h>

#include "foundation/impl/UTF8Builder.h"

namespace ktfoundation {
namespace impl {

void AppendLogLine(UTF8Builder& line, util::IKTLog::Level level, const char* format,
                   va_list arguments) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  line.AppendFormat("%04d-%02d-%02d %02d:%02d:%02d:%03d : %-5s ", local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                    static_cast<int>(now.tv_usec / 1000), util::IKTLog::LevelName(level));
  line.AppendFormat(format, arguments);
  line.AppendAscii("\n", 1);
}

}  // namespace impl
}  // namespace ktfoundation
