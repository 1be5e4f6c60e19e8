#include "common/src/methods/ShowDLM.h"

namespace qorl::tavhtmlengine {

const std::string ShowDLM::ID = "showDLM";

bool ShowDLM::Execute() {
  long status = -1;
  if (ArgCount() != 6) return true;
  const std::string value = TextArg(0);
  const std::string clientSecret = TextArg(1);
  const std::string redirectUrl = TextArg(2);
  const std::string userAccountGuid = TextArg(3);
  const std::string serviceAccountGuid = TextArg(4);
  const std::string scope = TextArg(5);
  AskHost([&](IServerProxy& host) {
    host.ShowDLM(value, clientSecret, redirectUrl, userAccountGuid, serviceAccountGuid, scope,
                 &status);
  });
  ReturnBool(status == 0);
  return true;
}

}  // namespace qorl::tavhtmlengine
