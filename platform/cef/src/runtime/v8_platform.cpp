#include "src/runtime/v8_platform.h"

#include <libplatform/libplatform.h>
#include <v8-initialization.h>

namespace tav::cef {

v8::Platform* V8Platform() {
  // Two workers are plenty for a render process's background compilation and collection.
  static v8::Platform* const platform = [] {
    v8::Platform* made = v8::platform::NewDefaultPlatform(2).release();
    v8::V8::InitializePlatform(made);
    v8::V8::Initialize();
    return made;
  }();
  return platform;
}

}  // namespace tav::cef
