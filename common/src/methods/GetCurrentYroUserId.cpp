#include "common/src/methods/GetCurrentYroUserId.h"

namespace qorl::tavhtmlengine {

const std::string GetCurrentYroUserId::ID = "getCurrentYroUserId";

bool GetCurrentYroUserId::Execute() {
  AnswerHostText(&IServerProxy::GetCurrentYroUserId);
  return true;
}

}  // namespace qorl::tavhtmlengine
