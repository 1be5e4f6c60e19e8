/*
 * Supplies only the name; the conversions are UTF16's, steered by the overridden Swapped().
 */
#include "foundation/util/UTF16_Flipped.h"

#include "foundation/impl/KTLiteralCache.h"

namespace ktfoundation {
namespace util {

data::IKTString* UTF16_Flipped::GetName() { return KTSTR("UTF-16BE"); }

}  // namespace util
}  // namespace ktfoundation
