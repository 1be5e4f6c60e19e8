// "setScaleFactorChangedHandler"(handler): the handler becomes the one function called when the
// scale factor changes, in place of any earlier one.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class SetScaleFactorChangedHandler : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
