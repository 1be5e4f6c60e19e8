#include "common/src/methods/YROSetProxyCredentials.h"

namespace qorl::tavhtmlengine {

const std::string YROSetProxyCredentials::ID = "yroSetProxyCredentials";

bool YROSetProxyCredentials::Execute() {
  long status = -1;
  if (ArgCount() != 2) return true;
  const std::string value = TextArg(0);
  const std::string proxyPassword = TextArg(1);
  AskHost([&](IServerProxy& host) { host.YroSetProxyCredentials(value, proxyPassword, &status); });
  return true;
}

}  // namespace qorl::tavhtmlengine
