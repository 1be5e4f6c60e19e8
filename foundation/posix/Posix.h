// Thin wrappers of the system calls; each raises PosixError on failure.
#pragma once

#include <sys/time.h>
#include <time.h>

namespace ktfoundation {
namespace posix {

class Posix {
 public:
  static struct timeval Gettimeofday();

  // Integral and fractional parts both carry the value's sign; the fraction is truncated toward
  // zero into microseconds or nanoseconds.
  static struct timeval TimeVal(double seconds);
  static double TimeVal(const struct timeval& value);
  static struct timespec TimeSpec(double seconds);
  static double TimeSpec(const struct timespec& value);
};

}  // namespace posix
}  // namespace ktfoundation
