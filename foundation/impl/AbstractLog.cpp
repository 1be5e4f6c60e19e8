#include "foundation/impl/AbstractLog.h"

#include "foundation/data/IKTStringAppender.h"

namespace ktfoundation {
namespace impl {

void AbstractLog::Describe(data::IKTStringAppender& out) {
  IKTType::Describe(out);
  out.AppendFormat(" { level = %s }", LevelName(LogLevel()));
}

}  // namespace impl
}  // namespace ktfoundation
