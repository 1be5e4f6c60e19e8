/*
 * Builds comparison, hashing, rounding and text on GetTime, a double of seconds. Values are
 * range-checked before a cast to a 64-bit integer, because casting a double that does not fit is
 * undefined. Both Date factories go through Create and autorelease its result.
 */
#include "foundation/util/IKTDate.h"

#include <time.h>

#include <cmath>
#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/posix/Posix.h"
#include "foundation/util/Date.h"

namespace ktfoundation {
namespace util {

namespace {
// Doubles of this magnitude or more have no 64-bit integer value.
constexpr double kInt64Limit = 9223372036854775808.0;

// NaN compares false and so counts as not fitting.
bool FitsInt64(double value) { return std::fabs(value) < kInt64Limit; }
}  // namespace

int64_t IKTDate::GetMillis() {
  const double millis = GetTime() * 1000.0;
  // The cast below truncates toward zero, so half is added away from zero first: 1234.6 becomes
  // 1235.1 and then 1235, and -1234.6 becomes -1235.
  const double rounded = millis >= 0 ? millis + 0.5 : millis - 0.5;
  if (std::isnan(rounded)) return 0;
  if (!FitsInt64(rounded)) return rounded > 0 ? INT64_MAX : INT64_MIN;
  return static_cast<int64_t>(rounded);
}

bool IKTDate::Equals(IKTType* other) {
  if (other == this) return true;
  IKTDate* date = dynamic_cast<IKTDate*>(other);
  return date != nullptr && GetTime() == date->GetTime();
}

uint32_t IKTDate::Hash() {
  const double time = GetTime();
  // Dropping the fraction keeps equal dates on equal hashes; 1.25 and 1.75 merely collide on 1.
  return FitsInt64(time) ? static_cast<uint32_t>(static_cast<int64_t>(time)) : 0;
}

void IKTDate::Describe(data::IKTStringAppender& out) {
  const double time = GetTime();
  if (FitsInt64(time)) {
    const time_t seconds = static_cast<time_t>(time);
    char text[64];
    // ctime_r answers null for a year it cannot tell; the text's line break ends it (the 24
    // characters of every year with four digits).
    if (ctime_r(&seconds, text) != nullptr) {
      const char* end = strchr(text, '\n');
      out.AppendAscii(text, end != nullptr ? static_cast<size_t>(end - text) : strlen(text));
      return;
    }
    out.AppendFormat("%lld", static_cast<long long>(seconds));
    return;
  }
  out.AppendFormat("%g", std::trunc(time));
}

bool IKTDate::After(IKTDate* other) {
  base::KTAssert::CheckNotNull(other);
  return GetTime() > other->GetTime();
}

bool IKTDate::Before(IKTDate* other) {
  base::KTAssert::CheckNotNull(other);
  return GetTime() < other->GetTime();
}

double IKTDate::Now() { return posix::Posix::TimeVal(posix::Posix::Gettimeofday()); }

IKTDate* IKTDate::Date() { return Create(Now()).AutoRelease(); }

IKTDate* IKTDate::Date(double seconds) { return Create(seconds).AutoRelease(); }

base::KTRef<IKTDate> IKTDate::Create(double seconds) {
  // The qualifier is needed: inside IKTDate a plain Date names the static factories, not the
  // class.
  return base::KTRef<IKTDate>::Adopt(new util::Date(seconds));
}

}  // namespace util
}  // namespace ktfoundation
