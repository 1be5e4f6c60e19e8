// The names of the bridge object's functions, as scripts call them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tav::testing {

// All 30, as the bridge object's table names them.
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

// The keys the bridge object must have: all 30 names, in ascending byte order (the order the
// method factory defines them in), joined by commas.
inline std::string BridgeFunctionKeys() {
  std::vector<std::string> names = BridgeFunctionNames();
  std::sort(names.begin(), names.end());
  std::string keys;
  for (const std::string& name : names) keys += (keys.empty() ? "" : ",") + name;
  return keys;
}

}  // namespace tav::testing
