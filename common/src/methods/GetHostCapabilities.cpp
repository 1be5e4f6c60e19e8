#include "common/src/methods/GetHostCapabilities.h"

namespace qorl::tavhtmlengine {

const std::string GetHostCapabilities::ID = "getHostCapabilities";

bool GetHostCapabilities::Execute() {
  AnswerHostText(&IServerProxy::GetHostCapabilities);
  return true;
}

}  // namespace qorl::tavhtmlengine
