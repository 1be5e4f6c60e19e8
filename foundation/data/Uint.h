// An unsigned 64-bit number.
#pragma once

#include "foundation/data/IKTNumber.h"

namespace ktfoundation {
namespace data {

class Uint : public IKTNumber {
 public:
  // The cached object for 0 to 9, else a new one; owned by the caller either way.
  static Uint* New(uint64_t value);

  int32_t IntValue() override { return static_cast<int32_t>(value_); }
  uint32_t UintValue() override { return static_cast<uint32_t>(value_); }
  int64_t LongValue() override { return static_cast<int64_t>(value_); }
  uint64_t UlongValue() override { return value_; }
  double DoubleValue() override { return static_cast<double>(value_); }
  bool IsInt() override { return false; }
  bool IsUint() override { return true; }
  bool IsFloat() override { return false; }
  bool Is64Bit() override { return value_ > UINT32_MAX; }
  uint32_t Hash() override { return HashInteger(static_cast<int64_t>(value_)); }
  // "%llu".
  void Describe(IKTStringAppender& out) override;

  explicit Uint(uint64_t value) : value_(value) {}
  constexpr Uint(uint64_t value, base::immortal_t tag) : IKTNumber(tag), value_(value) {}

 private:
  uint64_t value_;
};

}  // namespace data
}  // namespace ktfoundation
