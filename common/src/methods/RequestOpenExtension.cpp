#include "common/src/methods/RequestOpenExtension.h"

namespace qorl::tavhtmlengine {

const std::string RequestOpenExtension::ID = "requestOpenExtension";

bool RequestOpenExtension::Execute() {
  // The host sends no answer; the status is only there for the host link.
  long status = -1;
  if (ArgCount() != 2) return true;
  const std::string extensionId = TextArg(0);
  const std::string params = TextArg(1);
  AskHost([&](IServerProxy& host) { host.RequestOpenExtension(extensionId, params, &status); });
  return true;
}

}  // namespace qorl::tavhtmlengine
