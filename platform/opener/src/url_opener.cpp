#include "opener/url_opener.h"

namespace tav::opener {

const char* DefaultBrowserOpenerPath() {
#ifdef __APPLE__
  return "/usr/bin/open";
#else
  // Debian's /usr/bin/open is another program: it starts a command on a new virtual console.
  return "/usr/bin/xdg-open";
#endif
}

}  // namespace tav::opener
