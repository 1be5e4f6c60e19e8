// "invokeAsync"(name, parameters, callback [, this-object]): the host runs its function of that
// name and answers later through the callback, once. Listener names keep the callback for every
// answer; the context-menu names make it the one that receives menu choices and hand the menu to
// the browser process.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class InvokeAsync : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
