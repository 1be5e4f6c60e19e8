// "evalScript"(script, callback): the host evaluates the script; its result comes back later to
// the callback, once, as a string. The script gets undefined at once.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class EvalScript : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
