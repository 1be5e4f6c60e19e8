#include "common/src/methods/AddEventListener.h"

namespace qorl::tavhtmlengine {

const std::string AddEventListener::ID = "addEventListener";

bool AddEventListener::Execute() {
  ReturnBool(false);
  if (ArgCount() < 2 || !IsStringArg(0) || !IsFunctionArg(1)) return true;
  const std::string eventType = TextArg(0);
  const CallbackFnInfo listener =
      CallbackRecord(eventType, 1, OptionalObjectArg(2), CallbackFnInfo::kKeptObject);
  std::string callbackId;
  if (CallbackStore::QueryCallbackId(listener, callbackId)) {
    ReturnBool(true);
    return true;
  }
  // Stored first: the host hears the id the events will come back with.
  callbackId = CallbackStore::Add(listener);
  bool added = false;
  AskHost([&](IServerProxy& host) { host.AddEventListener(eventType, callbackId, &added); });
  // A listener the host did not confirm gets no events; kept, it would make the next call answer
  // true without asking the host again.
  if (!added) CallbackStore::RemoveById(callbackId);
  ReturnBool(added);
  return true;
}

}  // namespace qorl::tavhtmlengine
