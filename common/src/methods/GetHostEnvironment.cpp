#include "common/src/methods/GetHostEnvironment.h"

namespace qorl::tavhtmlengine {

const std::string GetHostEnvironment::ID = "getHostEnvironment";

bool GetHostEnvironment::Execute() {
  AnswerHostText(&IServerProxy::GetHostEnvironment);
  return true;
}

}  // namespace qorl::tavhtmlengine
