// A point in time as seconds since the epoch.
#pragma once

#include <cstdint>

#include "foundation/base/IKTType.h"
#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace util {

class IKTDate : public IKTType {
 public:
  // Seconds since 1970-01-01 00:00:00 UTC.
  virtual double GetTime() = 0;
  // GetTime() * 1000, halves away from zero.
  virtual int64_t GetMillis();

  bool Equals(IKTType* other) override;
  // The whole seconds, low 32 bits.
  uint32_t Hash() override;
  // The 24 characters of ctime_r (local time), or the whole seconds when it has no text for them.
  void Describe(data::IKTStringAppender& out) override;

  // KTNullPtr for null.
  bool After(IKTDate* other);
  bool Before(IKTDate* other);

  // The current time.
  static double Now();
  static IKTDate* Date();
  static IKTDate* Date(double seconds);
  static base::KTRef<IKTDate> Create(double seconds);

 protected:
  IKTDate() {}
};

}  // namespace util
}  // namespace ktfoundation
