#include "common/src/methods/CloseExtension.h"

namespace qorl::tavhtmlengine {

const std::string CloseExtension::ID = "closeExtension";

bool CloseExtension::Execute() {
  AskHost([](IServerProxy& host) { host.CloseExtension(); });
  return true;
}

}  // namespace qorl::tavhtmlengine
