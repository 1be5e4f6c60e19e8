#include "common/src/methods/RegisterKeyEventsInterest.h"

#include "common/src/utils/process_messages.h"

namespace qorl::tavhtmlengine {

const std::string RegisterKeyEventsInterest::ID = "registerKeyEventsInterest";

bool RegisterKeyEventsInterest::Execute() {
  ReturnBool(false);
  if (ArgCount() != 1 || !(IsStringArg(0) || IsNullArg(0))) return true;
  scoped_refptr<CefProcessMessage> message =
      CefProcessMessage::Create(process_message::kRegisterKeyEventsInterest);
  scoped_refptr<CefListValue> arguments = message->GetArgumentList();
  if (IsStringArg(0)) {
    arguments->SetString(0, TextArg(0));
  } else {
    arguments->SetNull(0);
  }
  ReturnBool(SendToBrowser(message));
  return true;
}

}  // namespace qorl::tavhtmlengine
