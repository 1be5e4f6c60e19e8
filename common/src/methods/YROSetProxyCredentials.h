// "yroSetProxyCredentials"(value, proxy password): hands the proxy credentials to the host's
// sign-in service. Exactly two arguments; the script gets undefined whatever the host answers.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class YROSetProxyCredentials : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
