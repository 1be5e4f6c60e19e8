/*
 * True and False each build their instance on the first call and return the same pointer from then
 * on. Both are immortal, so callers have no reference to give back.
 */
#include "foundation/data/IKTBool.h"

#include "foundation/base/KTStaticInstance.h"
#include "foundation/data/Bool.h"
#include "foundation/data/IKTStringAppender.h"

namespace ktfoundation {
namespace data {

IKTBool* IKTBool::True() { return base::KTStaticInstance<data::Bool, bool, true>(); }

IKTBool* IKTBool::False() { return base::KTStaticInstance<data::Bool, bool, false>(); }

IKTBool* IKTBool::Bool(bool value) { return value ? True() : False(); }

void Bool::Describe(IKTStringAppender& out) { out.AppendAscii(value_ ? "true" : "false"); }

}  // namespace data
}  // namespace ktfoundation
