// Linked into a test build of the executable in place of the system's opener, so that
// "OpenURLInDefaultBrowser" starts the recording program instead.
#include "opener/url_opener.h"

namespace tav::opener {

const char* DefaultBrowserOpenerPath() { return TAV_RECORDING_OPENER; }

}  // namespace tav::opener
