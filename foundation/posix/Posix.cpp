#include "foundation/posix/Posix.h"

#include <cmath>

#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace posix {

namespace {
// Whole seconds that a 64-bit time_t holds, with room to spare.
constexpr double kSecondsLimit = 9.2e18;

// NaN reads as 0 and values beyond the seconds field saturate, so that the conversions to the
// integer fields stay defined.
double Representable(double seconds) {
  if (std::isnan(seconds)) return 0;
  return std::fmax(-kSecondsLimit, std::fmin(seconds, kSecondsLimit));
}
}  // namespace

struct timeval Posix::Gettimeofday() {
  struct timeval now;
  if (gettimeofday(&now, nullptr) == -1) system::PosixError::Throw("gettimeofday");
  return now;
}

struct timeval Posix::TimeVal(double seconds) {
  double whole;
  const double fraction = std::modf(Representable(seconds), &whole);
  struct timeval value;
  value.tv_sec = static_cast<time_t>(whole);
  value.tv_usec = static_cast<suseconds_t>(fraction * 1e6);
  return value;
}

double Posix::TimeVal(const struct timeval& value) {
  return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) * 1e-6;
}

struct timespec Posix::TimeSpec(double seconds) {
  double whole;
  const double fraction = std::modf(Representable(seconds), &whole);
  struct timespec value;
  value.tv_sec = static_cast<time_t>(whole);
  value.tv_nsec = static_cast<long>(fraction * 1e9);
  return value;
}

double Posix::TimeSpec(const struct timespec& value) {
  return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_nsec) * 1e-9;
}

}  // namespace posix
}  // namespace ktfoundation
