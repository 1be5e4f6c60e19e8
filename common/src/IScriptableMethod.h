// One call of a bridge-object function, made for the call, run once and deleted.
#pragma once

namespace qorl::tavhtmlengine {

class IScriptableMethod {
 public:
  // Answers whether the call was handled; every command handles every call.
  virtual bool Execute() = 0;
  virtual ~IScriptableMethod() = default;
};

}  // namespace qorl::tavhtmlengine
