#include "common/src/methods/DumpInstallationInfo.h"

namespace qorl::tavhtmlengine {

const std::string DumpInstallationInfo::ID = "dumpInstallationInfo";

bool DumpInstallationInfo::Execute() {
  AnswerHostText(&IServerProxy::DumpInstallationInfo);
  return true;
}

}  // namespace qorl::tavhtmlengine
