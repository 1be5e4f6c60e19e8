#include "common/src/methods/YRODisconnect.h"

namespace qorl::tavhtmlengine {

const std::string YRODisconnect::ID = "yroDisconnect";

bool YRODisconnect::Execute() {
  long status = -1;
  if (ArgCount() != 1) return true;
  const std::string value = TextArg(0);
  AskHost([&](IServerProxy& host) { host.YroDisconnect(value, &status); });
  return true;
}

}  // namespace qorl::tavhtmlengine
