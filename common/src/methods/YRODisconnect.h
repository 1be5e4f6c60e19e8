// "yroDisconnect"(value): asks the host's sign-in service to disconnect. Exactly one argument,
// of any type; the script gets undefined whatever the host answers.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class YRODisconnect : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
