#include "common/src/ScriptableMethod.h"

#include <utility>

namespace qorl::tavhtmlengine {

scoped_refptr<CefV8Value> ScriptableMethod::Arg(size_t index) const {
  return index < arguments_.size() ? arguments_[index] : nullptr;
}

CefV8Value* ScriptableMethod::ArgValue(size_t index) const {
  return index < arguments_.size() ? arguments_[index].get() : nullptr;
}

bool ScriptableMethod::IsStringArg(size_t index) const {
  CefV8Value* value = ArgValue(index);
  return value != nullptr && value->IsString();
}

bool ScriptableMethod::IsFunctionArg(size_t index) const {
  CefV8Value* value = ArgValue(index);
  return value != nullptr && value->IsFunction();
}

bool ScriptableMethod::IsObjectArg(size_t index) const {
  CefV8Value* value = ArgValue(index);
  return value != nullptr && value->IsObject();
}

bool ScriptableMethod::IsNullArg(size_t index) const {
  CefV8Value* value = ArgValue(index);
  return value != nullptr && value->IsNull();
}

// CEF's IsUInt passes every 32-bit integer, negative ones too (reading them as their unsigned
// bits), so the sign is told from the value.
bool ScriptableMethod::IsUIntArg(size_t index) const {
  CefV8Value* value = ArgValue(index);
  return value != nullptr && value->IsUInt() && value->GetDoubleValue() >= 0;
}

std::string ScriptableMethod::TextArg(size_t index) const {
  CefV8Value* value = ArgValue(index);
  return value != nullptr ? value->GetStringValue().ToString() : std::string();
}

scoped_refptr<CefV8Value> ScriptableMethod::OptionalObjectArg(size_t index) const {
  return IsObjectArg(index) ? Arg(index) : nullptr;
}

CallbackFnInfo ScriptableMethod::CallbackRecord(std::string callbackType, size_t functionIndex,
                                                scoped_refptr<CefV8Value> thisObject,
                                                int flag) const {
  return CallbackFnInfo(std::move(callbackType), Arg(functionIndex), std::move(thisObject),
                        CefV8Context::GetCurrentContext(), flag);
}

void ScriptableMethod::AnswerHostText(void (IServerProxy::*getter)(std::string&),
                                      const std::string& preset) {
  std::string text = preset;
  AskHost([&](IServerProxy& host) { (host.*getter)(text); });
  ReturnString(text);
}

bool ScriptableMethod::SendToBrowser(scoped_refptr<CefProcessMessage> message) {
  scoped_refptr<CefV8Context> context = CefV8Context::GetCurrentContext();
  if (context == nullptr || message == nullptr) return false;
  scoped_refptr<CefBrowser> browser = context->GetBrowser();
  return browser != nullptr && browser->SendProcessMessage(PID_BROWSER, message);
}

bool ScriptableMethod::SendToBrowser(const std::string& name,
                                     const std::vector<std::string>& texts) {
  scoped_refptr<CefProcessMessage> message = CefProcessMessage::Create(name);
  scoped_refptr<CefListValue> arguments = message->GetArgumentList();
  for (size_t i = 0; i < texts.size(); ++i) arguments->SetString(i, texts[i]);
  return SendToBrowser(message);
}

}  // namespace qorl::tavhtmlengine
