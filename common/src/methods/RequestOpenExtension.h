// "requestOpenExtension"(extension id, parameters): asks the host to open another extension.
// Exactly two arguments, of any type; the script gets undefined.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class RequestOpenExtension : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
