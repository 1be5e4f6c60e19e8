// The base of every bridge-object command: what the call brought with it.
#pragma once

#include "common/src/IScriptableMethod.h"
#include "include/cef_v8.h"
#include "mac/src/IServerProxy.h"

namespace qorl::tavhtmlengine {

class ScriptableMethod : public IScriptableMethod {
 public:
  // The arguments and the return slot are CEF's for the length of the call: a command never
  // outlives the call that made it.
  ScriptableMethod(IServerProxy* serverProxy, scoped_refptr<CefV8Value> object,
                   const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval)
      : serverProxy_(serverProxy), object_(object), arguments_(arguments), retval_(retval) {}
  ScriptableMethod(const ScriptableMethod&) = delete;
  ScriptableMethod& operator=(const ScriptableMethod&) = delete;

  bool Execute() override { return true; }
  ~ScriptableMethod() override = default;

 protected:
  IServerProxy* serverProxy_;         // not owned
  scoped_refptr<CefV8Value> object_;  // the this-object of the call
  const CefV8ValueList& arguments_;
  scoped_refptr<CefV8Value>& retval_;  // left empty, the script receives undefined
};

}  // namespace qorl::tavhtmlengine
