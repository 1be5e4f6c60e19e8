// The names of the bridge object's functions, as scripts call them.
#pragma once

#include <string>
#include <vector>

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

}  // namespace tav::testing
