#include "common/src/methods/YROFetchAccounts.h"

namespace qorl::tavhtmlengine {

const std::string YROFetchAccounts::ID = "yroFetchAccounts";

bool YROFetchAccounts::Execute() {
  std::string accounts = kInvalidParam;
  if (ArgCount() == 2) {
    const std::string value = TextArg(0);
    const std::string clientId = TextArg(1);
    AskHost([&](IServerProxy& host) { host.YroFetchAccounts(value, clientId, accounts); });
  }
  ReturnString(accounts);
  return true;
}

}  // namespace qorl::tavhtmlengine
