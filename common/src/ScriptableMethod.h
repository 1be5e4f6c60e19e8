// The base of every bridge-object command: what the call brought with it, and the conventions
// every command keeps. A command's Execute, in this order:
//   1. checks the argument count and types; on a bad call it does nothing else and answers its
//      bad-call value (false, "invalidParam" or undefined);
//   2. reads the texts it needs (TextArg: UTF-8, without a type test);
//   3. stores a callback record where it keeps one (CallbackRecord + CallbackStore::Add);
//   4. asks the host through AskHost with an out-value preset before the call (text "" or
//      "invalidParam", bool false, status -1), which stands when the host gives nothing;
//   5. tells the browser process through SendToBrowser;
//   6. fills the return slot (Return...) or leaves it empty for undefined, and returns true.
// No command raises a script exception or reports a call as unhandled.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/src/IScriptableMethod.h"
#include "common/src/utils/callback_util.h"
#include "include/cef_process_message.h"
#include "include/cef_v8.h"
#include "mac/src/IServerProxy.h"

namespace qorl::tavhtmlengine {

class ScriptableMethod : public IScriptableMethod {
 public:
  // The arguments and the return slot are CEF's for the length of the call: a command never
  // outlives the call that made it. The server proxy is null when there is no host link.
  ScriptableMethod(IServerProxy* serverProxy, scoped_refptr<CefV8Value> object,
                   const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval)
      : serverProxy_(serverProxy), object_(object), arguments_(arguments), retval_(retval) {}
  ScriptableMethod(const ScriptableMethod&) = delete;
  ScriptableMethod& operator=(const ScriptableMethod&) = delete;

  bool Execute() override { return true; }
  ~ScriptableMethod() override = default;

 protected:
  // The text answer of the commands that say so for a bad call and for a host that gives nothing.
  static constexpr char kInvalidParam[] = "invalidParam";

  // Argument checks. Indices past the last argument are never of any type.
  size_t ArgCount() const { return arguments_.size(); }
  // The argument, or null past the last one.
  scoped_refptr<CefV8Value> Arg(size_t index) const;
  // The same without a reference of its own, for the tests and reads of the call.
  CefV8Value* ArgValue(size_t index) const;
  bool IsStringArg(size_t index) const;
  bool IsFunctionArg(size_t index) const;
  // Arrays and functions are objects too.
  bool IsObjectArg(size_t index) const;
  bool IsNullArg(size_t index) const;
  // A number from 0 to 4294967295 without a fraction.
  bool IsUIntArg(size_t index) const;
  // The UTF-8 text of the argument's string value, read without a type test: the empty text for
  // anything that is no string, and past the last argument.
  std::string TextArg(size_t index) const;
  // An optional this-object: the argument when it is there and an object, otherwise none.
  scoped_refptr<CefV8Value> OptionalObjectArg(size_t index) const;

  // A callback record for the function at |functionIndex|, in the context current now (the
  // caller's). |thisObject| may be null: the function is then called on none.
  CallbackFnInfo CallbackRecord(std::string callbackType, size_t functionIndex,
                                scoped_refptr<CefV8Value> thisObject, int flag) const;

  // Runs call(proxy) when there is a host link; answers whether it ran. The proxy itself skips
  // the host when it is not connected, logs host failures and leaves the out-values as preset.
  template <class Call>
  bool AskHost(Call&& call) {
    if (serverProxy_ == nullptr) return false;
    call(*serverProxy_);
    return true;
  }
  // Whether the last AskHost reached a host that then failed (it or the link raised, or the
  // message was too large to go): no answer to it is coming.
  bool HostFailed() const { return serverProxy_ != nullptr && serverProxy_->LastRequestFailed(); }
  // The argument-free text getters: asks the host with the text preset and answers the text.
  void AnswerHostText(void (IServerProxy::*getter)(std::string&), const std::string& preset = "");

  // Sends the message to the browser process through the browser of the current context;
  // answers whether it was sent (false without a current context or browser).
  static bool SendToBrowser(scoped_refptr<CefProcessMessage> message);
  // The same for a message whose arguments are the texts, at index 0 onward.
  static bool SendToBrowser(const std::string& name, const std::vector<std::string>& texts = {});

  // The return slot; left empty, the script receives undefined.
  void ReturnBool(bool value) { retval_ = CefV8Value::CreateBool(value); }
  void ReturnString(const std::string& text) { retval_ = CefV8Value::CreateString(text); }
  void ReturnDouble(double value) { retval_ = CefV8Value::CreateDouble(value); }

  IServerProxy* serverProxy_;         // not owned; null without a host link
  scoped_refptr<CefV8Value> object_;  // the this-object of the call
  const CefV8ValueList& arguments_;
  scoped_refptr<CefV8Value>& retval_;  // left empty, the script receives undefined
};

}  // namespace qorl::tavhtmlengine
