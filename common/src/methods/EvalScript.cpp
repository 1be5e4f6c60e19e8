#include "common/src/methods/EvalScript.h"

namespace qorl::tavhtmlengine {

const std::string EvalScript::ID = "evalScript";

bool EvalScript::Execute() {
  if (ArgCount() < 2 || !IsStringArg(0) || !IsFunctionArg(1)) return true;
  const std::string script = TextArg(0);
  // Run-once, so every call has its own id, even for the same function.
  const std::string callbackId = CallbackStore::Add(
      CallbackRecord(callback_type::kResult, 1, nullptr, CallbackFnInfo::kOnceText));
  AskHost([&](IServerProxy& host) { host.EvalScript(script, callbackId); });
  // A result that cannot come would keep the record until its context goes.
  if (HostFailed()) CallbackStore::RemoveById(callbackId);
  return true;
}

}  // namespace qorl::tavhtmlengine
