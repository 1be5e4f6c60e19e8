// The names of the bridge object's functions, as scripts call them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/src/IScriptableMethodFactory.h"

namespace tav::testing {

inline const std::vector<std::string>& BridgeFunctionNames() {
  static const std::vector<std::string> names = {"evalScript",
                                                 "getSystemPath",
                                                 "dispatchEvent",
                                                 "addEventListener",
                                                 "removeEventListener",
                                                 "getHostEnvironment",
                                                 "getNetworkPreferences",
                                                 "requestOpenExtension",
                                                 "getExtensions",
                                                 "initResourceBundle",
                                                 "dumpInstallationInfo",
                                                 "getHostCapabilities",
                                                 "autoThemeColorChange",
                                                 "yroConnect",
                                                 "yroDisconnect",
                                                 "yroFetchAccounts",
                                                 "yroFetchAccessToken",
                                                 "yroSetProxyCredentials",
                                                 "showDLM",
                                                 "closeExtension",
                                                 "getCurrentYroUserId",
                                                 "getExtensionId",
                                                 "getScaleFactor",
                                                 "setScaleFactorChangedHandler",
                                                 "getCurrentApiVersion",
                                                 "invokeSync",
                                                 "invokeAsync",
                                                 "resizeContent",
                                                 "registerInvalidCertificateCallback",
                                                 "registerKeyEventsInterest"};
  return names;
}

// The names among them that the process's method factory serves, in ascending byte order and
// joined by commas: the keys the bridge object must have.
inline std::string ServedBridgeFunctionKeys() {
  std::vector<std::string> served;
  for (const std::string& name : BridgeFunctionNames()) {
    if (qorl::tavhtmlengine::IScriptableMethodFactory::GetInstance()->HasMethod(name)) {
      served.push_back(name);
    }
  }
  std::sort(served.begin(), served.end());
  std::string keys;
  for (const std::string& name : served) keys += (keys.empty() ? "" : ",") + name;
  return keys;
}

}  // namespace tav::testing
