// Polymorphic root of the library's non-counted auxiliary interfaces.
#pragma once

namespace ktfoundation {

class IKTBase {
 public:
  virtual ~IKTBase();

 protected:
  IKTBase() = default;
  IKTBase(const IKTBase&) = default;
  IKTBase& operator=(const IKTBase&) = default;
};

}  // namespace ktfoundation
