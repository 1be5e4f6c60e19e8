#include "common/src/methods/GetSystemPath.h"

namespace qorl::tavhtmlengine {

const std::string GetSystemPath::ID = "getSystemPath";

bool GetSystemPath::Execute() {
  std::string path = kInvalidParam;
  if (ArgCount() >= 1 && IsStringArg(0)) {
    const std::string pathKind = TextArg(0);
    AskHost([&](IServerProxy& host) { host.GetSystemPath(pathKind, path); });
  }
  ReturnString(path);
  return true;
}

}  // namespace qorl::tavhtmlengine
