// A 64-bit IEEE double.
#pragma once

#include "foundation/data/IKTNumber.h"

namespace ktfoundation {
namespace data {

// The integer accessors truncate toward zero and saturate where the value (NaN, infinite or out
// of range) has no representation in the target type; NaN gives 0.
class Double : public IKTNumber {
 public:
  explicit Double(double value) : value_(value) {}

  int32_t IntValue() override;
  uint32_t UintValue() override;
  int64_t LongValue() override;
  uint64_t UlongValue() override;
  double DoubleValue() override { return value_; }
  bool IsInt() override { return false; }
  bool IsUint() override { return false; }
  bool IsFloat() override { return true; }
  bool Is64Bit() override { return true; }
  // An integral value hashes as the integer it equals; NaN and the infinities have fixed hashes.
  uint32_t Hash() override;
  // "%f".
  void Describe(IKTStringAppender& out) override;

 private:
  double value_;
};

}  // namespace data
}  // namespace ktfoundation
