/*
 * Hands out the null object as a static Nil, which IKTMutableList::SetSize uses as filler, and
 * describes it as "null".
 */
#include "foundation/data/IKTNull.h"

#include "foundation/base/KTStaticInstance.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/data/Nil.h"

namespace ktfoundation {
namespace data {

IKTNull* IKTNull::Null() { return base::KTStaticInstance<Nil>(); }

void Nil::Describe(IKTStringAppender& out) { out.AppendAscii("null"); }

}  // namespace data
}  // namespace ktfoundation
