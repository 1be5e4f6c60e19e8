#include "common/src/methods/ResizeContent.h"

#include <cstdint>

namespace qorl::tavhtmlengine {

const std::string ResizeContent::ID = "resizeContent";

bool ResizeContent::Execute() {
  if (ArgCount() != 2 || !IsUIntArg(0) || !IsUIntArg(1)) return true;
  const uint32_t width = Arg(0)->GetUIntValue();
  const uint32_t height = Arg(1)->GetUIntValue();
  AskHost([&](IServerProxy& host) { host.ResizeContent(width, height); });
  return true;
}

}  // namespace qorl::tavhtmlengine
