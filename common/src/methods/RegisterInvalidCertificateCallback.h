// "registerInvalidCertificateCallback"(callback): the callback hears of certificate errors,
// called on the object the script called this function on, until its context goes. Tells the
// browser process; answers true, false unless given exactly one function.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class RegisterInvalidCertificateCallback : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
