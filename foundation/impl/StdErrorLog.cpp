#include "foundation/impl/StdErrorLog.h"

#include <unistd.h>

#include "foundation/impl/UTF8Builder.h"
#include "foundation/impl/log_line.h"

namespace ktfoundation {
namespace impl {

void StdErrorLog::LogMsg(Level level, data::IKTString* message) {
  if (level <= LogLevel()) IKTLog::Log(level, "%@", message);
}

void StdErrorLog::Log(Level level, const char* format, va_list arguments) {
  if (level > LogLevel()) return;
  UTF8BuilderT<1023> line;
  AppendLogLine(line, level, format, arguments);
  // One write per line; a failed or short write loses the line, as every log write error does.
  ssize_t written = write(STDERR_FILENO, line.Bytes(), static_cast<size_t>(line.Length()));
  (void)written;
}

}  // namespace impl
}  // namespace ktfoundation
