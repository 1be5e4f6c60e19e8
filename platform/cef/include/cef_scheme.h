// Registration of custom schemes. This layer registers none, so it never hands a registrar out.
#ifndef CEF_INCLUDE_CEF_SCHEME_H_
#define CEF_INCLUDE_CEF_SCHEME_H_

#include "include/cef_base.h"

class CefSchemeRegistrar {
 public:
  virtual ~CefSchemeRegistrar() {}
};

#endif  // CEF_INCLUDE_CEF_SCHEME_H_
