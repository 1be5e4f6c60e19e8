// Network request. The render process of this layer navigates nowhere, so it never makes one.
#ifndef CEF_INCLUDE_CEF_REQUEST_H_
#define CEF_INCLUDE_CEF_REQUEST_H_

#include "include/cef_base.h"

class CefRequest : public virtual CefBaseRefCounted {};

#endif  // CEF_INCLUDE_CEF_REQUEST_H_
