// "registerKeyEventsInterest"(text or null): tells the browser process which key events the
// page wants to hear about; answers whether the message was sent, false unless given exactly
// one string or null.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class RegisterKeyEventsInterest : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
