#include "common/src/methods/DispatchEvent.h"

#include <vector>

namespace qorl::tavhtmlengine {

const std::string DispatchEvent::ID = "dispatchEvent";

bool DispatchEvent::Execute() {
  ReturnBool(false);
  if (ArgCount() < 1 || !IsObjectArg(0)) return true;
  scoped_refptr<CefV8Value> event = Arg(0);
  std::vector<CefString> keys;
  if (!event->GetKeys(keys)) return true;
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (const CefString& key : keys) {
    scoped_refptr<CefV8Value> value = event->GetValue(key);
    values.push_back(value != nullptr && value->IsString() ? value->GetStringValue().ToString()
                                                           : "undefined");
  }
  bool dispatched = false;
  AskHost([&](IServerProxy& host) { host.DispatchEvent(values, &dispatched); });
  ReturnBool(dispatched);
  return true;
}

}  // namespace qorl::tavhtmlengine
