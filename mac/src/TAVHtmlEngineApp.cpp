/*
 * Turns a call from JavaScript into one command object of the method factory and runs it at once.
 * The command receives the arguments, the slots for return value and exception, and the host
 * proxy; its own result becomes the handler's answer.
 */
#include "mac/src/TAVHtmlEngineApp.h"

#include <memory>
#include <string>

#include "common/src/IScriptableMethodFactory.h"

using qorl::tavhtmlengine::IScriptableMethod;
using qorl::tavhtmlengine::IScriptableMethodFactory;
using qorl::tavhtmlengine::IServerProxy;

// Nothing may touch a member once the object is deleted, hence the constant result.
bool V8ExtensionHandler::Release() const {
  if (!refCount_.Release()) return false;
  delete this;
  return true;
}

bool V8ExtensionHandler::Execute(const CefString& name, scoped_refptr<CefV8Value> object,
                                 const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                                 CefString& exception) {
  const std::string methodName = name.ToString();
  IScriptableMethodFactory* factory = IScriptableMethodFactory::GetInstance();
  if (!factory->HasMethod(methodName)) return false;
  // Asked for on each call rather than cached; without an IPC manager the factory still gets to
  // create the method, with a null proxy.
  IServerProxy* serverProxy = ipcManager_ != nullptr ? ipcManager_->GetServerProxy() : nullptr;
  std::unique_ptr<IScriptableMethod> method(
      factory->CreateMethod(methodName, object, arguments, retval, exception, serverProxy));
  if (!method) return false;
  return method->Execute();
}
