/*
 * Keeps the destructor out of line, giving the virtual table one home.
 */
#include "foundation/base/IKTBase.h"

namespace ktfoundation {

IKTBase::~IKTBase() = default;

}  // namespace ktfoundation
