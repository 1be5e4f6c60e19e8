#include "common/src/ScriptableMethodFactory.h"

#include "common/src/methods/AddEventListener.h"
#include "common/src/methods/AutoThemeColorChange.h"
#include "common/src/methods/CloseExtension.h"
#include "common/src/methods/DispatchEvent.h"
#include "common/src/methods/DumpInstallationInfo.h"
#include "common/src/methods/EvalScript.h"
#include "common/src/methods/GetCurrentApiVersion.h"
#include "common/src/methods/GetCurrentYroUserId.h"
#include "common/src/methods/GetExtensionId.h"
#include "common/src/methods/GetExtensions.h"
#include "common/src/methods/GetHostCapabilities.h"
#include "common/src/methods/GetHostEnvironment.h"
#include "common/src/methods/GetNetworkPreferences.h"
#include "common/src/methods/GetScaleFactor.h"
#include "common/src/methods/GetSystemPath.h"
#include "common/src/methods/InitResourceBundle.h"
#include "common/src/methods/InvokeAsync.h"
#include "common/src/methods/InvokeSync.h"
#include "common/src/methods/RegisterInvalidCertificateCallback.h"
#include "common/src/methods/RegisterKeyEventsInterest.h"
#include "common/src/methods/RemoveEventListener.h"
#include "common/src/methods/RequestOpenExtension.h"
#include "common/src/methods/ResizeContent.h"
#include "common/src/methods/SetScaleFactorChangedHandler.h"
#include "common/src/methods/ShowDLM.h"
#include "common/src/methods/YROConnect.h"
#include "common/src/methods/YRODisconnect.h"
#include "common/src/methods/YROFetchAccessToken.h"
#include "common/src/methods/YROFetchAccounts.h"
#include "common/src/methods/YROSetProxyCredentials.h"

namespace qorl::tavhtmlengine {

namespace {

// The command classes behind the bridge object's functions: a new command is its own source
// file under methods/ plus its include and one line here.
std::vector<ScriptableMethodFactory::Entry> CommandClasses() {
  using F = ScriptableMethodFactory;
  return {
      F::EntryOf<EvalScript>(F::EVAL_SCRIPT),
      F::EntryOf<DispatchEvent>(F::DISPATCH_EVENT),
      F::EntryOf<AddEventListener>(F::ADD_EVENT_LISTENER),
      F::EntryOf<RemoveEventListener>(F::REMOVE_EVENT_LISTENER),
      F::EntryOf<InvokeSync>(F::INVOKE_SYNC),
      F::EntryOf<InvokeAsync>(F::INVOKE_ASYNC),
      F::EntryOf<GetHostEnvironment>(F::GET_HOST_ENVIRONMENT),
      F::EntryOf<GetHostCapabilities>(F::GET_HOST_CAPABILITIES),
      F::EntryOf<GetSystemPath>(F::GET_SYSTEM_PATH),
      F::EntryOf<GetNetworkPreferences>(F::GET_NETWORK_PREFERENCES),
      F::EntryOf<GetExtensions>(F::GET_EXTENSIONS),
      F::EntryOf<InitResourceBundle>(F::INIT_RESOURCE_BUNDLE),
      F::EntryOf<DumpInstallationInfo>(F::DUMP_INSTALLATION_INFO),
      F::EntryOf<GetExtensionId>(F::GET_EXTENSION_ID),
      F::EntryOf<GetScaleFactor>(F::GET_SCALE_FACTOR),
      F::EntryOf<SetScaleFactorChangedHandler>(F::SET_SCALE_FACTOR_CHANGED_HANDLER),
      F::EntryOf<GetCurrentApiVersion>(F::GET_CURRENT_API_VERSION),
      F::EntryOf<AutoThemeColorChange>(F::AUTO_THEME_COLOR_CHANGE),
      F::EntryOf<RequestOpenExtension>(F::REQUEST_OPEN_EXTENSION),
      F::EntryOf<YROConnect>(F::YRO_CONNECT),
      F::EntryOf<YRODisconnect>(F::YRO_DISCONNECT),
      F::EntryOf<YROFetchAccounts>(F::YRO_FETCH_ACCOUNTS),
      F::EntryOf<YROFetchAccessToken>(F::YRO_FETCH_ACCESS_TOKEN),
      F::EntryOf<YROSetProxyCredentials>(F::YRO_SET_PROXY_CREDENTIALS),
      F::EntryOf<ShowDLM>(F::SHOW_DLM),
      F::EntryOf<CloseExtension>(F::CLOSE_EXTENSION),
      F::EntryOf<GetCurrentYroUserId>(F::GET_CURRENT_YRO_USER_ID),
      F::EntryOf<ResizeContent>(F::RESIZE_CONTENT),
      F::EntryOf<RegisterInvalidCertificateCallback>(F::REGISTER_INVALID_CERTIFICATE_CALLBACK),
      F::EntryOf<RegisterKeyEventsInterest>(F::REGISTER_KEY_EVENTS_INTEREST),
  };
}

}  // namespace

IScriptableMethodFactory* IScriptableMethodFactory::GetInstance() {
  static ScriptableMethodFactory factory;
  return &factory;
}

ScriptableMethodFactory::ScriptableMethodFactory() : ScriptableMethodFactory(CommandClasses()) {}

ScriptableMethodFactory::ScriptableMethodFactory(const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    methods_[*entry.name] = entry.value;
    creators_[entry.value] = entry.create;
  }
}

bool ScriptableMethodFactory::HasMethod(const std::string& name) {
  return methods_.find(name) != methods_.end();
}

IScriptableMethod* ScriptableMethodFactory::CreateMethod(
    const std::string& name, scoped_refptr<CefV8Value> object, const CefV8ValueList& arguments,
    scoped_refptr<CefV8Value>& retval, CefString& /*exception*/, IServerProxy* serverProxy) {
  auto found = methods_.find(name);
  if (found == methods_.end()) return nullptr;
  return creators_[found->second](serverProxy, object, arguments, retval);
}

void ScriptableMethodFactory::RegisterMethods(scoped_refptr<CefV8Value> object,
                                              scoped_refptr<CefV8Handler> handler) {
  for (const auto& [name, value] : methods_) {
    object->SetValue(name, CefV8Value::CreateFunction(name, handler), V8_PROPERTY_ATTRIBUTE_NONE);
  }
}

}  // namespace qorl::tavhtmlengine
