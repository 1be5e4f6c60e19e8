// The two immortal booleans.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {

class IKTBool : public IKTType {
 public:
  virtual bool BoolValue() = 0;

  static IKTBool* True();
  static IKTBool* False();
  static IKTBool* Bool(bool value);

 protected:
  IKTBool() {}
};

}  // namespace data
}  // namespace ktfoundation
