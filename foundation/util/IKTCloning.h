// Objects that can be copied: strings, collections, maps and byte blocks.
#pragma once

#include "foundation/base/IKTType.h"
#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace util {

class IKTCloning : public IKTType {
 public:
  // An object equal to this one: immutable objects answer themselves with one more reference,
  // mutable ones an immutable snapshot. Each interface below narrows the result's type.
  base::KTRef<IKTCloning> Copy() { return base::KTRef<IKTCloning>::Adopt(DoCopy()); }

 protected:
  IKTCloning() {}
  constexpr explicit IKTCloning(base::immortal_t tag) : IKTType(tag) {}
  // The copy, as an owned reference; overridden with the narrower type of each interface.
  virtual IKTCloning* DoCopy() = 0;
};

}  // namespace util
}  // namespace ktfoundation
