// "invokeSync"(name, parameters): the host runs its function of that name at once and answers a
// text. "updateContextMenuItem" goes to the browser process instead, which owns the menu.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class InvokeSync : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
