#include "common/src/methods/InitResourceBundle.h"

namespace qorl::tavhtmlengine {

const std::string InitResourceBundle::ID = "initResourceBundle";

bool InitResourceBundle::Execute() {
  AnswerHostText(&IServerProxy::InitResourceBundle);
  return true;
}

}  // namespace qorl::tavhtmlengine
