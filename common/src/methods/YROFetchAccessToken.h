// "yroFetchAccessToken"(value, client id, client secret, user account GUID [, service account
// GUID [, scope]]): asks the host's sign-in service for an access token; true when the host
// answers status 0, false otherwise, undefined for fewer than 4 or more than 6 arguments.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class YROFetchAccessToken : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
