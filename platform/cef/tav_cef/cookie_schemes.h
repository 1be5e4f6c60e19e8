// What the layer's cookie manager was told, for tests.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_COOKIE_SCHEMES_H_
#define TAV_PLATFORM_CEF_TAV_CEF_COOKIE_SCHEMES_H_

#include <string>
#include <vector>

namespace tav::cef {

// The schemes of the last CefCookieManager::SetSupportedSchemes call in this process, in order.
std::vector<std::string> RecordedCookieSchemes();

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_COOKIE_SCHEMES_H_
