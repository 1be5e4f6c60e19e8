// Makes the command object behind each function of the bridge object "__zemra_tav__".
#pragma once

#include <string>

#include "common/src/IScriptableMethod.h"
#include "include/cef_v8.h"
#include "mac/src/IServerProxy.h"

namespace qorl::tavhtmlengine {

class IScriptableMethodFactory {
 public:
  // The one factory of the process, made on first use.
  static IScriptableMethodFactory* GetInstance();

  virtual ~IScriptableMethodFactory() = default;
  virtual bool HasMethod(const std::string& name) = 0;
  // A new command owned by the caller, or null for a name the factory does not know. The
  // exception text is not handed on: no command raises a script exception.
  virtual IScriptableMethod* CreateMethod(const std::string& name, scoped_refptr<CefV8Value> object,
                                          const CefV8ValueList& arguments,
                                          scoped_refptr<CefV8Value>& retval, CefString& exception,
                                          IServerProxy* serverProxy) = 0;
  // One function per known name on the object, in ascending name order, each served by the
  // handler.
  virtual void RegisterMethods(scoped_refptr<CefV8Value> object,
                               scoped_refptr<CefV8Handler> handler) = 0;
};

}  // namespace qorl::tavhtmlengine
