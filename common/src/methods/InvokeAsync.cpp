#include "common/src/methods/InvokeAsync.h"

#include "common/src/methods/AddEventListener.h"
#include "common/src/methods/RemoveEventListener.h"
#include "common/src/utils/process_messages.h"

namespace qorl::tavhtmlengine {

namespace {

constexpr char kAddMessageListener[] = "bramaAddMessageListener";
constexpr char kRemoveMessageListener[] = "bramaRemoveMessageListener";
constexpr char kSetContextMenu[] = "setContextMenu";
constexpr char kSetContextMenuByJSON[] = "setContextMenuByJSON";
// The argument that holds the callback.
constexpr size_t kCallback = 2;

}  // namespace

const std::string InvokeAsync::ID = "invokeAsync";

bool InvokeAsync::Execute() {
  if (ArgCount() < 3 || !IsStringArg(0) || !IsStringArg(1) || !IsFunctionArg(2)) return true;
  const std::string function = TextArg(0);
  const std::string params = TextArg(1);
  const scoped_refptr<CefV8Value> thisObject = OptionalObjectArg(3);
  std::string result;
  const auto askHost = [&](const std::string& callbackId) {
    AskHost([&](IServerProxy& host) { host.InvokeAsync(function, params, callbackId, result); });
  };

  if (function == AddEventListener::ID || function == kAddMessageListener) {
    // An equal listener keeps its id, and the host hears it again.
    askHost(CallbackStore::Add(CallbackRecord(callback_type::kResult, kCallback, thisObject,
                                              CallbackFnInfo::kKeptObject)));
  } else if (function == RemoveEventListener::ID || function == kRemoveMessageListener) {
    const CallbackFnInfo listener =
        CallbackRecord(callback_type::kResult, kCallback, thisObject, CallbackFnInfo::kKeptObject);
    std::string callbackId;
    if (CallbackStore::QueryCallbackId(listener, callbackId)) {
      CallbackStore::RemoveById(callbackId);
      askHost(callbackId);
    }
  } else if (function == kSetContextMenu || function == kSetContextMenuByJSON) {
    // One menu per render process: its choices go to the callback of the newest one, whichever
    // context set the one before.
    const std::string previousId = CallbackUtility::GetContextMenuCallbackId();
    if (!previousId.empty()) CallbackStore::RemoveById(previousId);
    CallbackUtility::SetContextMenuCallbackId(CallbackStore::Add(
        CallbackRecord(callback_type::kResult, kCallback, thisObject, CallbackFnInfo::kKeptText)));
    SendToBrowser(function == kSetContextMenu ? process_message::kSetContextMenuByXML
                                              : process_message::kSetContextMenuByJSON,
                  {params});
  } else {
    const std::string callbackId = CallbackStore::Add(
        CallbackRecord(callback_type::kResult, kCallback, nullptr, CallbackFnInfo::kOnceText));
    askHost(callbackId);
    // A result that cannot come would keep the record until its context goes.
    if (HostFailed()) CallbackStore::RemoveById(callbackId);
  }
  ReturnString(result);
  return true;
}

}  // namespace qorl::tavhtmlengine
