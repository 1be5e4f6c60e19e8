// "addEventListener"(event type, listener [, this-object]): registers a listener for a host
// event. Events come back to it, parsed into objects, for as long as it stays registered.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class AddEventListener : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
