// Collections of counted objects; each element is held with one reference.
#pragma once

#include <cstdint>

#include "foundation/util/IKTCloning.h"

namespace ktfoundation {
namespace data {

class IKTIterator;

class IKTCollection : public util::IKTCloning {
 public:
  virtual int32_t Count() = 0;
  // Autoreleased.
  virtual IKTIterator* Iterator() = 0;
  // Copies every element pointer into the array (no references).
  virtual void Get(IKTType** elements) = 0;
  virtual bool Contains(IKTType* item) = 0;
  // Every element of the other collection is contained; true for an empty one.
  virtual bool ContainsAll(IKTCollection* other);

  bool IsEmpty() { return Count() == 0; }

 protected:
  IKTCollection() {}
};

}  // namespace data
}  // namespace ktfoundation
