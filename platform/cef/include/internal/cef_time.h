// cef_time_t: a UTC calendar time, and its conversions.
#ifndef CEF_INCLUDE_INTERNAL_CEF_TIME_H_
#define CEF_INCLUDE_INTERNAL_CEF_TIME_H_

#include <ctime>

typedef struct _cef_time_t {
  int year;          // four digits, e.g. 2007
  int month;         // 1 = January
  int day_of_week;   // 0 = Sunday (filled in by the conversions, ignored by them)
  int day_of_month;  // 1 based
  int hour;
  int minute;
  int second;  // 0-60, to allow for a leap second
  int millisecond;
} cef_time_t;

// Each answers 1 on success and 0 for a null argument or a time that cannot be represented.
int cef_time_to_timet(const cef_time_t* cef_time, time_t* time);
int cef_time_from_timet(time_t time, cef_time_t* cef_time);
// Seconds since the Unix epoch, with fractions (the form of JavaScript dates divided by 1000).
int cef_time_to_doublet(const cef_time_t* cef_time, double* time);
int cef_time_from_doublet(double time, cef_time_t* cef_time);
int cef_time_now(cef_time_t* cef_time);
// Milliseconds from cef_time1 to cef_time2.
int cef_time_delta(const cef_time_t* cef_time1, const cef_time_t* cef_time2, long long* delta);

#endif  // CEF_INCLUDE_INTERNAL_CEF_TIME_H_
