#include "common/src/methods/YROFetchAccessToken.h"

namespace qorl::tavhtmlengine {

const std::string YROFetchAccessToken::ID = "yroFetchAccessToken";

bool YROFetchAccessToken::Execute() {
  long status = -1;
  if (ArgCount() < 4 || ArgCount() > 6) return true;
  // An absent service account GUID or scope goes to the host as the empty text.
  const std::string value = TextArg(0);
  const std::string clientId = TextArg(1);
  const std::string clientSecret = TextArg(2);
  const std::string userAccountGuid = TextArg(3);
  const std::string serviceAccountGuid = TextArg(4);
  const std::string scope = TextArg(5);
  AskHost([&](IServerProxy& host) {
    host.YroFetchAccessToken(value, clientId, clientSecret, userAccountGuid, serviceAccountGuid,
                             scope, &status);
  });
  ReturnBool(status == 0);
  return true;
}

}  // namespace qorl::tavhtmlengine
