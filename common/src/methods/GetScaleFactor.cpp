#include "common/src/methods/GetScaleFactor.h"

namespace qorl::tavhtmlengine {

const std::string GetScaleFactor::ID = "getScaleFactor";

bool GetScaleFactor::Execute() {
  float scaleFactor = -1.0f;
  AskHost([&](IServerProxy& host) { scaleFactor = host.GetScaleFactor(); });
  ReturnDouble(static_cast<double>(scaleFactor));
  return true;
}

}  // namespace qorl::tavhtmlengine
