#include "common/src/methods/RegisterInvalidCertificateCallback.h"

#include "common/src/utils/process_messages.h"
#include "common/src/utils/util.h"

namespace qorl::tavhtmlengine {

const std::string RegisterInvalidCertificateCallback::ID = "registerInvalidCertificateCallback";

bool RegisterInvalidCertificateCallback::Execute() {
  ReturnBool(false);
  if (ArgCount() != 1 || !IsFunctionArg(0)) return true;
  // The same function from the same object and context keeps its record and id; another one
  // takes the delivery over, and the earlier record waits for its context to go.
  g_invalidCertificateCallbackId = CallbackStore::Add(
      CallbackRecord(callback_type::kInvalidCertificate, 0, object_, CallbackFnInfo::kKeptObject));
  // Whether the browser process heard of it changes nothing here: the record is in place.
  SendToBrowser(process_message::kRegisterInvalidCertificateCallback);
  ReturnBool(true);
  return true;
}

}  // namespace qorl::tavhtmlengine
