#include "common/src/methods/YROConnect.h"

namespace qorl::tavhtmlengine {

const std::string YROConnect::ID = "yroConnect";

bool YROConnect::Execute() {
  AnswerHostText(&IServerProxy::YroConnect);
  return true;
}

}  // namespace qorl::tavhtmlengine
