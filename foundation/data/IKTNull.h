// The immortal null object.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {

class IKTNull : public IKTType {
 public:
  static IKTNull* Null();

 protected:
  IKTNull() {}
};

}  // namespace data
}  // namespace ktfoundation
