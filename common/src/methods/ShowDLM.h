// "showDLM"(value, client secret, redirect URL, user account GUID, service account GUID, scope):
// has the host show its application manager; true when the host answers status 0, false
// otherwise, undefined for any other argument count.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class ShowDLM : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
