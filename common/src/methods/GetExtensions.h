// "getExtensions"([filter]): the host's text of the installed extensions the filter selects; a
// missing filter, or one that is no string, is the empty filter. "invalidParam" when the host
// gives nothing.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class GetExtensions : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
