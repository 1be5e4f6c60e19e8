// Walks a collection.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {

class IKTIterator : public IKTType {
 public:
  virtual bool HasNext() = 0;
  // The next element, without a reference.
  virtual IKTType* Next() = 0;

 protected:
  IKTIterator() {}
};

}  // namespace data
}  // namespace ktfoundation
