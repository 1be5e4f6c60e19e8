#include "common/src/methods/GetNetworkPreferences.h"

namespace qorl::tavhtmlengine {

const std::string GetNetworkPreferences::ID = "getNetworkPreferences";

bool GetNetworkPreferences::Execute() {
  AnswerHostText(&IServerProxy::GetNetworkPreferences);
  return true;
}

}  // namespace qorl::tavhtmlengine
