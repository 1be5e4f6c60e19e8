// "yroFetchAccounts"(value, client id): the accounts text from the host's sign-in service;
// "invalidParam" for any other argument count and when the host gives none.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class YROFetchAccounts : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
