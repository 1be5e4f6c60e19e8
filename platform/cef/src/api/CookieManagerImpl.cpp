// The global cookie manager. The layer keeps no cookies; it records the schemes it was given.
#include <mutex>

#include "include/cef_cookie.h"
#include "tav_cef/cookie_schemes.h"

namespace tav::cef {
namespace {

std::mutex g_mutex;
std::vector<std::string>* g_schemes = nullptr;  // guarded by g_mutex; made on first use

class CookieManagerImpl : public CefCookieManager {
 public:
  void SetSupportedSchemes(const std::vector<CefString>& schemes,
                           CefRefPtr<CefCompletionCallback> callback) override {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (!g_schemes) g_schemes = new std::vector<std::string>();
      g_schemes->clear();
      for (const CefString& scheme : schemes) g_schemes->push_back(scheme.ToString());
    }
    if (callback) callback->OnComplete();
  }

  IMPLEMENT_REFCOUNTING(CookieManagerImpl);
};

}  // namespace

std::vector<std::string> RecordedCookieSchemes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_schemes ? *g_schemes : std::vector<std::string>();
}

}  // namespace tav::cef

CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(
    CefRefPtr<CefCompletionCallback> callback) {
  // Lives until the process ends, like the browser's.
  static CefCookieManager* const manager = [] {
    CefCookieManager* made = new tav::cef::CookieManagerImpl();
    made->AddRef();
    return made;
  }();
  if (callback) callback->OnComplete();
  return manager;
}
