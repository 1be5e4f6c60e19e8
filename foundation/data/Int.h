// A signed 64-bit number.
#pragma once

#include "foundation/data/IKTNumber.h"

namespace ktfoundation {
namespace data {

class Int : public IKTNumber {
 public:
  // The cached object for -1 to 9, else a new one; owned by the caller either way.
  static Int* New(int64_t value);

  int32_t IntValue() override { return static_cast<int32_t>(value_); }
  uint32_t UintValue() override { return static_cast<uint32_t>(value_); }
  int64_t LongValue() override { return value_; }
  uint64_t UlongValue() override { return static_cast<uint64_t>(value_); }
  double DoubleValue() override { return static_cast<double>(value_); }
  bool IsInt() override { return true; }
  bool IsUint() override { return false; }
  bool IsFloat() override { return false; }
  bool Is64Bit() override { return value_ < INT32_MIN || value_ > INT32_MAX; }
  uint32_t Hash() override { return HashInteger(value_); }
  // "%lld".
  void Describe(IKTStringAppender& out) override;

  explicit Int(int64_t value) : value_(value) {}
  constexpr Int(int64_t value, base::immortal_t tag) : IKTNumber(tag), value_(value) {}

 private:
  int64_t value_;
};

}  // namespace data
}  // namespace ktfoundation
