// "dispatchEvent"(event object): sends the event's field values to the host, in the order the
// object lists its keys; the host reads the fields by position.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class DispatchEvent : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
