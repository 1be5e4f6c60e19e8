// "resizeContent"(width, height): asks the host to resize the extension's content. Both sizes
// must be unsigned 32-bit integers; the script gets undefined.
#pragma once

#include <string>

#include "common/src/ScriptableMethod.h"

namespace qorl::tavhtmlengine {

class ResizeContent : public ScriptableMethod {
 public:
  static const std::string ID;

  using ScriptableMethod::ScriptableMethod;
  bool Execute() override;
};

}  // namespace qorl::tavhtmlengine
