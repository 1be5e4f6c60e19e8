// The process's one V8 platform.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8_PLATFORM_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8_PLATFORM_H_

#include <v8-platform.h>

namespace tav::cef {

// Initialises V8 on first use. It stays initialised until the process ends: V8 cannot be
// initialised again once disposed, and render processes come and go in tests.
v8::Platform* V8Platform();

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8_PLATFORM_H_
