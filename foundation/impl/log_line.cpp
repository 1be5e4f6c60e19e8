#include "foundation/impl/log_line.h"

#include <sys/time.h>
#include <time.h>

#include "foundation/impl/UTF8Builder.h"

namespace ktfoundation {
namespace impl {

namespace {
// Writes `value` as exactly `digits` decimal digits (the values here always fit).
char* PutDigits(char* at, int value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at + digits;
}
}  // namespace

void AppendLogLine(UTF8Builder& line, util::IKTLog::Level level, const char* format,
                   va_list arguments) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  const int year = local.tm_year + 1900;
  if (year < 0 || year > 9999) {
    line.AppendFormat("%04d-%02d-%02d %02d:%02d:%02d:%03d : %-5s ", year, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(now.tv_usec / 1000), util::IKTLog::LevelName(level));
  } else {
    // "%04d-%02d-%02d %02d:%02d:%02d:%03d : %-5s " by hand: the stamp is on every line, and the
    // format language would take one system formatting call per field.
    char prefix[40];
    char* at = PutDigits(prefix, year, 4);
    *at++ = '-';
    at = PutDigits(at, local.tm_mon + 1, 2);
    *at++ = '-';
    at = PutDigits(at, local.tm_mday, 2);
    *at++ = ' ';
    at = PutDigits(at, local.tm_hour, 2);
    *at++ = ':';
    at = PutDigits(at, local.tm_min, 2);
    *at++ = ':';
    at = PutDigits(at, local.tm_sec, 2);
    *at++ = ':';
    at = PutDigits(at, static_cast<int>(now.tv_usec / 1000), 3);
    const char* name = util::IKTLog::LevelName(level);
    *at++ = ' ';
    *at++ = ':';
    *at++ = ' ';
    for (int i = 0; i < 5 || *name != '\0'; ++i) *at++ = *name != '\0' ? *name++ : ' ';
    *at++ = ' ';
    line.AppendAscii(prefix, static_cast<size_t>(at - prefix));
  }
  line.AppendFormat(format, arguments);
  line.AppendAscii("\n", 1);
}

}  // namespace impl
}  // namespace ktfoundation
