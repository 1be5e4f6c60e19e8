#include "mac/src/TAVHtmlEngineApp.h"

#import <Foundation/Foundation.h>

#include <map>
#include <memory>
#include <string>

#include "common/src/IScriptableMethodFactory.h"
#include "common/src/TAVEngine_extensions.h"
#include "common/src/utils/callback_util.h"
#include "common/src/utils/process_messages.h"
#include "common/src/utils/util.h"
#include "foundation/base/KTRef.h"

using ktfoundation::IKTType;
using ktfoundation::base::KTRef;
using ktfoundation::data::IKTList;
using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using qorl::tavhtmlengine::CallbackUtility;
using qorl::tavhtmlengine::IIPCManager;
using qorl::tavhtmlengine::IScriptableMethod;
using qorl::tavhtmlengine::IScriptableMethodFactory;
using qorl::tavhtmlengine::IServerProxy;
namespace process_message = qorl::tavhtmlengine::process_message;

bool V8ExtensionHandler::Execute(const CefString& name, scoped_refptr<CefV8Value> object,
                                 const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
                                 CefString& exception) {
  const std::string methodName = name.ToString();
  IScriptableMethodFactory* factory = IScriptableMethodFactory::GetInstance();
  if (!factory->HasMethod(methodName)) return false;
  IServerProxy* serverProxy = ipcManager_ != nullptr ? ipcManager_->GetServerProxy() : nullptr;
  std::unique_ptr<IScriptableMethod> method(
      factory->CreateMethod(methodName, object, arguments, retval, exception, serverProxy));
  if (!method) return false;
  return method->Execute();
}

scoped_refptr<ITAVHtmlEngineApp> ITAVHtmlEngineApp::Create(IIPCManager* ipcManager,
                                                           IKTList* switches) {
  return new TAVHtmlEngineApp(ipcManager, switches);
}

TAVHtmlEngineApp::TAVHtmlEngineApp(IIPCManager* ipcManager, IKTList* switches)
    : ipcManager_(ipcManager), switches_(nullptr) {
  // Held in a KTRef until nothing else can throw, so a failure releases it again.
  KTRef<IKTList> kept;
  if (switches != nullptr) kept = switches->Copy();
  extensionHandler_ = new V8ExtensionHandler(ipcManager_);
  switches_ = kept.Detach();
}

TAVHtmlEngineApp::~TAVHtmlEngineApp() {
  extensionHandler_ = nullptr;
  IKTType::Release(switches_);
}

void TAVHtmlEngineApp::OnBeforeCommandLineProcessing(const CefString& /*processType*/,
                                                     scoped_refptr<CefCommandLine> commandLine) {
  SetCefCommandLine(commandLine, switches_);
}

void TAVHtmlEngineApp::OnWebKitInitialized() { InitTAVEngineExtensions(); }

void TAVHtmlEngineApp::OnContextCreated(scoped_refptr<CefBrowser> /*browser*/,
                                        scoped_refptr<CefFrame> /*frame*/,
                                        scoped_refptr<CefV8Context> context) {
  scoped_refptr<CefV8Value> bridge = CefV8Value::CreateObject(nullptr, nullptr);
  context->GetGlobal()->SetValue("__zemra_tav__", bridge, V8_PROPERTY_ATTRIBUTE_NONE);
  IScriptableMethodFactory::GetInstance()->RegisterMethods(bridge, extensionHandler_);
}

void TAVHtmlEngineApp::OnContextReleased(scoped_refptr<CefBrowser> browser,
                                         scoped_refptr<CefFrame> /*frame*/,
                                         scoped_refptr<CefV8Context> context) {
  std::map<std::string, std::string> released;
  CallbackStore::GetCallbackIdAndTypeByContext(context, released);
  for (const auto& [callbackType, callbackId] : released) {
    scoped_refptr<CefProcessMessage> message =
        CefProcessMessage::Create(process_message::kContextReleased);
    scoped_refptr<CefListValue> arguments = message->GetArgumentList();
    arguments->SetString(0, callbackType);
    arguments->SetString(1, callbackId);
    browser->SendProcessMessage(PID_BROWSER, message);
  }
  CallbackFnInfo certificateCallback;
  if (CallbackStore::QueryCallbackInfo(g_invalidCertificateCallbackId, certificateCallback)) {
    scoped_refptr<CefV8Context> owner = certificateCallback.GetCallbackContext();
    if (owner != nullptr && owner->IsSame(context)) g_invalidCertificateCallbackId = "";
  }
  CallbackStore::RemoveByContext(context);
}

bool TAVHtmlEngineApp::OnProcessMessageReceived(scoped_refptr<CefBrowser> /*browser*/,
                                                cef_process_id_t sourceProcess,
                                                scoped_refptr<CefProcessMessage> message) {
  if (sourceProcess != PID_BROWSER || message == nullptr) return false;
  const std::string name = message->GetName().ToString();
  scoped_refptr<CefListValue> arguments = message->GetArgumentList();
  CallbackFnInfo callback;
  if (name == process_message::kCallJavaScript) {
    const std::string callbackId = arguments->GetString(0).ToString();
    const std::string result = arguments->GetString(1).ToString();
    if (CallbackStore::QueryCallbackInfo(callbackId, callback)) {
      // Gone before the call, so an answer that comes twice reaches the function once.
      if (callback.ExecuteOnce()) CallbackStore::RemoveById(callbackId);
      CallbackUtility::DoInvokeScript(callback, result);
    }
    return true;
  }
  if (name == process_message::kScaleFactorChanged) {
    IServerProxy* serverProxy = ipcManager_ != nullptr ? ipcManager_->GetServerProxy() : nullptr;
    if (serverProxy != nullptr &&
        CallbackStore::QueryCallbackInfo(serverProxy->GetScaleFactorChangedHandlerId(), callback)) {
      CallbackUtility::DoInvokeScript(callback, "");
    }
    return true;
  }
  if (name == process_message::kContextMenuCallback) {
    const std::string callbackId = CallbackUtility::GetContextMenuCallbackId();
    if (!callbackId.empty() && CallbackStore::QueryCallbackInfo(callbackId, callback)) {
      CallbackUtility::DoInvokeScript(callback, arguments->GetString(0).ToString());
    }
    return true;
  }
  if (name == process_message::kCallInvalidCertificateCallback) {
    if (CallbackStore::QueryCallbackInfo(g_invalidCertificateCallbackId, callback)) {
      CallbackUtility::DoInvokeScript(callback, "");
    }
    return true;
  }
  return false;
}

void TAVHtmlEngineApp::OnFocusedNodeChanged(scoped_refptr<CefBrowser> browser,
                                            scoped_refptr<CefFrame> /*frame*/,
                                            scoped_refptr<CefDOMNode> node) {
  std::string tagName = "EMPTY";
  bool editable = false;
  uint32_t focusState = 0;
  if (node != nullptr) {
    tagName = node->GetElementTagName().ToString();
    if (tagName == "SELECT") {
      focusState = focus_state::kSelect;
    } else if (IsTextEditNodeFocused(browser, editable)) {
      focusState = focus_state::kTextEdit | (editable ? 0 : focus_state::kReadOnly);
    } else if (node->HasElementAttribute("disabled")) {
      focusState = focus_state::kDisabled;
    }
  }

  if (focusState != focusState_) {
    // Gained also from one important kind to another, so the browser side always has the
    // current one.
    const char* name = nullptr;
    if (IsImportantNode(focusState)) {
      name = process_message::kImportantNodeGainedFocus;
    } else if (IsImportantNode(focusState_)) {
      name = process_message::kImportantNodeLostFocus;
    }
    if (name != nullptr && browser != nullptr) {
      scoped_refptr<CefProcessMessage> message = CefProcessMessage::Create(name);
      message->GetArgumentList()->SetInt(0, static_cast<int>(focusState));
      browser->SendProcessMessage(PID_BROWSER, message);
    }
  }
  focusState_ = focusState;

  IServerProxy* serverProxy = ipcManager_ != nullptr ? ipcManager_->GetServerProxy() : nullptr;
  if (serverProxy == nullptr) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSMutableDictionary* attributes =
      [NSMutableDictionary dictionaryWithObject:[NSNumber numberWithBool:editable]
                                         forKey:@"IS_EDITABLE"];
  serverProxy->OnFocusedNodeChange([NSString stringWithUTF8String:tagName.c_str()], attributes);
  [pool release];
}
