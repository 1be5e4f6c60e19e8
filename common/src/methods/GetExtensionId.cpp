#include "common/src/methods/GetExtensionId.h"

namespace qorl::tavhtmlengine {

const std::string GetExtensionId::ID = "getExtensionId";

bool GetExtensionId::Execute() {
  AnswerHostText(&IServerProxy::GetExtensionId);
  return true;
}

}  // namespace qorl::tavhtmlengine
