// Conversions of cef_time_t, always in UTC.
#include <cmath>
#include <ctime>

#include "include/internal/cef_time.h"

namespace {

bool IsValid(const cef_time_t& t) {
  return t.month >= 1 && t.month <= 12 && t.day_of_month >= 1 && t.day_of_month <= 31 &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 60 && t.millisecond >= 0 && t.millisecond <= 999;
}

// Seconds since 1970 in UTC. IsValid checks fields one by one, not against the month's length, and
// timegm carries the excess: 31 April becomes 1 May, and second 60 becomes second 0 of the next
// minute. The day of the week is neither checked nor used. When the fields are refused, *seconds
// is left as it was.
bool ToSeconds(const cef_time_t& t, time_t* seconds) {
  if (!IsValid(t)) return false;
  struct tm parts = {};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day_of_month;
  parts.tm_hour = t.hour;
  parts.tm_min = t.minute;
  parts.tm_sec = t.second;
  *seconds = timegm(&parts);
  return true;
}

// Fills the fields from UTC seconds. gmtime_r gives null when the year does not fit an int, and
// then *t is untouched. The caller must bring |millisecond| into 0 to 999, as it is stored
// unchecked.
bool FromSeconds(time_t seconds, int millisecond, cef_time_t* t) {
  struct tm parts = {};
  if (!gmtime_r(&seconds, &parts)) return false;
  t->year = parts.tm_year + 1900;
  t->month = parts.tm_mon + 1;
  t->day_of_week = parts.tm_wday;
  t->day_of_month = parts.tm_mday;
  t->hour = parts.tm_hour;
  t->minute = parts.tm_min;
  t->second = parts.tm_sec;
  t->millisecond = millisecond;
  return true;
}

}  // namespace

// The milliseconds are dropped, as a time_t holds whole seconds. Refused fields set *time to 0,
// while a null argument returns before anything is written.
int cef_time_to_timet(const cef_time_t* cef_time, time_t* time) {
  if (!cef_time || !time) return 0;
  if (!ToSeconds(*cef_time, time)) {
    *time = 0;
    return 0;
  }
  return 1;
}

int cef_time_from_timet(time_t time, cef_time_t* cef_time) {
  if (!cef_time) return 0;
  return FromSeconds(time, 0, cef_time) ? 1 : 0;
}

int cef_time_to_doublet(const cef_time_t* cef_time, double* time) {
  if (!cef_time || !time) return 0;
  time_t seconds = 0;
  if (!ToSeconds(*cef_time, &seconds)) {
    *time = 0;
    return 0;
  }
  *time = static_cast<double>(seconds) + cef_time->millisecond / 1000.0;
  return 1;
}

int cef_time_from_doublet(double time, cef_time_t* cef_time) {
  if (!cef_time || !std::isfinite(time)) return 0;
  // Whole milliseconds, rounded, so that 1.9995 s is 2 s and not 1 s and 1000 ms.
  const double milliseconds = std::round(time * 1000.0);
  // floor, not truncation, keeps the milliseconds from going negative before 1970: -0.25 s is -250
  // ms, the floor gives second -1, and -250 + 1000 leaves 750 ms, so the result is 23:59:59.750 on
  // 31 December 1969.
  const double seconds = std::floor(milliseconds / 1000.0);
  const int millisecond = static_cast<int>(milliseconds - seconds * 1000.0);
  return FromSeconds(static_cast<time_t>(seconds), millisecond, cef_time) ? 1 : 0;
}

int cef_time_now(cef_time_t* cef_time) {
  if (!cef_time) return 0;
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  // tv_nsec is below 1000000000, so the division gives 0 to 999, cut off and not rounded up.
  return FromSeconds(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000), cef_time) ? 1 : 0;
}

// Milliseconds from the first time to the second, negative when the second is earlier. The
// subtraction is done in seconds as doubles, so the product is rounded to get whole milliseconds
// back. *delta is written only on success.
int cef_time_delta(const cef_time_t* cef_time1, const cef_time_t* cef_time2, long long* delta) {
  if (!cef_time1 || !cef_time2 || !delta) return 0;
  double first = 0, second = 0;
  if (!cef_time_to_doublet(cef_time1, &first) || !cef_time_to_doublet(cef_time2, &second)) {
    return 0;
  }
  *delta = std::llround((second - first) * 1000.0);
  return 1;
}
