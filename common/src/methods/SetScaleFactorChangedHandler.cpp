#include "common/src/methods/SetScaleFactorChangedHandler.h"

namespace qorl::tavhtmlengine {

const std::string SetScaleFactorChangedHandler::ID = "setScaleFactorChangedHandler";

bool SetScaleFactorChangedHandler::Execute() {
  if (ArgCount() < 1 || !IsFunctionArg(0)) return true;
  const CallbackFnInfo handler =
      CallbackRecord(callback_type::kScaleFactorChanged, 0, nullptr, CallbackFnInfo::kKeptObject);
  // Set again, the same handler gets a new id rather than two records.
  std::string earlierId;
  if (CallbackStore::QueryCallbackId(handler, earlierId)) CallbackStore::RemoveById(earlierId);
  const std::string callbackId = CallbackStore::Add(handler);
  // The proxy names one handler: an earlier, other function stays stored but is called no more.
  AskHost([&](IServerProxy& host) { host.SetScaleFactorChangedHandlerId(callbackId); });
  return true;
}

}  // namespace qorl::tavhtmlengine
