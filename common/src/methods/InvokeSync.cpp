#include "common/src/methods/InvokeSync.h"

#include "common/src/utils/process_messages.h"

namespace qorl::tavhtmlengine {

namespace {

constexpr char kUpdateContextMenuItem[] = "updateContextMenuItem";

}  // namespace

const std::string InvokeSync::ID = "invokeSync";

bool InvokeSync::Execute() {
  if (ArgCount() != 2 || !IsStringArg(0) || !IsStringArg(1)) return true;
  const std::string function = TextArg(0);
  const std::string params = TextArg(1);
  if (function == kUpdateContextMenuItem) {
    SendToBrowser(process_message::kUpdateContextMenuItem, {params});
    return true;
  }
  std::string result;
  AskHost([&](IServerProxy& host) { host.InvokeSync(function, params, result); });
  ReturnString(result);
  return true;
}

}  // namespace qorl::tavhtmlengine
