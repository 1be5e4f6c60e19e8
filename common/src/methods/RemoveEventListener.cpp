#include "common/src/methods/RemoveEventListener.h"

namespace qorl::tavhtmlengine {

const std::string RemoveEventListener::ID = "removeEventListener";

bool RemoveEventListener::Execute() {
  ReturnBool(false);
  if (ArgCount() < 2 || !IsStringArg(0) || !IsFunctionArg(1)) return true;
  const std::string eventType = TextArg(0);
  std::string callbackId;
  if (!CallbackStore::QueryCallbackId(
          CallbackRecord(eventType, 1, OptionalObjectArg(2), CallbackFnInfo::kKeptObject),
          callbackId)) {
    return true;
  }
  CallbackStore::RemoveById(callbackId);
  // Gone here whatever the host says: no event reaches it any more.
  bool removed = false;
  AskHost([&](IServerProxy& host) { host.RemoveEventListener(eventType, callbackId, &removed); });
  ReturnBool(true);
  return true;
}

}  // namespace qorl::tavhtmlengine
