// CefClient: the owning process's handlers of one browser.
#ifndef CEF_INCLUDE_CEF_CLIENT_H_
#define CEF_INCLUDE_CEF_CLIENT_H_

#include "include/cef_base.h"
#include "include/cef_render_handler.h"

class CefClient : public virtual CefBaseRefCounted {
 public:
  // The handler of a windowless browser's view.
  virtual CefRefPtr<CefRenderHandler> GetRenderHandler() { return nullptr; }
};

#endif  // CEF_INCLUDE_CEF_CLIENT_H_
