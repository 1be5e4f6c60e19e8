// Browser-process handler. Sub-processes never call it.
#ifndef CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_

#include "include/cef_base.h"

class CefBrowserProcessHandler : public virtual CefBaseRefCounted {};

#endif  // CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
