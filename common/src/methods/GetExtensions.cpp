#include "common/src/methods/GetExtensions.h"

namespace qorl::tavhtmlengine {

const std::string GetExtensions::ID = "getExtensions";

bool GetExtensions::Execute() {
  std::string extensions = kInvalidParam;
  const std::string filter = IsStringArg(0) ? TextArg(0) : std::string();
  AskHost([&](IServerProxy& host) { host.GetExtensions(filter, extensions); });
  ReturnString(extensions);
  return true;
}

}  // namespace qorl::tavhtmlengine
