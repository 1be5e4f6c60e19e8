// The cookie manager; only the choice of cookie schemes is part of this layer.
#ifndef CEF_INCLUDE_CEF_COOKIE_H_
#define CEF_INCLUDE_CEF_COOKIE_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_callback.h"

class CefCookieManager : public virtual CefBaseRefCounted {
 public:
  // The process-wide manager. A given callback completes at once.
  static CefRefPtr<CefCookieManager> GetGlobalManager(CefRefPtr<CefCompletionCallback> callback);

  // Sets the schemes that may carry cookies. The choice is recorded (this layer keeps no
  // cookies), and a given callback completes once it is.
  virtual void SetSupportedSchemes(const std::vector<CefString>& schemes,
                                   CefRefPtr<CefCompletionCallback> callback) = 0;
};

#endif  // CEF_INCLUDE_CEF_COOKIE_H_
