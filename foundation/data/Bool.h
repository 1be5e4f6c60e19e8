// A boolean; exactly two exist.
#pragma once

#include "foundation/data/IKTBool.h"

namespace ktfoundation {
namespace data {

class Bool : public IKTBool {
 public:
  explicit Bool(bool value) : value_(value) {}
  bool BoolValue() override { return value_; }
  // "true" or "false".
  void Describe(IKTStringAppender& out) override;

 private:
  bool value_;
};

}  // namespace data
}  // namespace ktfoundation
