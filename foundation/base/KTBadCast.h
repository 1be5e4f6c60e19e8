// An object is not of the expected type: "Cannot cast <%&> to <%@>".
#pragma once

#include <typeinfo>

#include "foundation/base/KTException.h"

namespace ktfoundation {
namespace base {

class KTBadCast : public KTException {
 public:
  explicit KTBadCast(data::IKTString* message);

  // Names the object's dynamic class ("(null)" for null) and the expected type.
  [[noreturn]] static void Throw(const std::type_info& expected, IKTType* object);
};

}  // namespace base
}  // namespace ktfoundation
