// "removeEventListener"(event type, listener [, this-object]): drops the listener that was
// registered with the same type, function and this-object in this context.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class RemoveEventListener : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
