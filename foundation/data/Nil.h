// The null value; exactly one exists, so identity is its equality.
#pragma once

#include "foundation/data/IKTNull.h"

namespace ktfoundation {
namespace data {

class Nil : public IKTNull {
 public:
  Nil() {}
  // "null".
  void Describe(IKTStringAppender& out) override;
};

}  // namespace data
}  // namespace ktfoundation
