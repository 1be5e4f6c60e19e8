// The date of a number of seconds.
#pragma once

#include "foundation/util/IKTDate.h"

namespace ktfoundation {
namespace util {

class Date : public IKTDate {
 public:
  explicit Date(double seconds) : time_(seconds) {}
  double GetTime() override { return time_; }

 private:
  double time_;
};

}  // namespace util
}  // namespace ktfoundation
