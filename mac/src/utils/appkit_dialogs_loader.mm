#include <dlfcn.h>
#include <mach-o/dyld.h>

#include <climits>
#include <mutex>
#include <string>

#include "mac/src/utils/appkit_dialogs.h"

namespace qorl::tavhtmlengine::util::fs {

namespace {

using Entry = const AppKitDialogs* (*)();

// The module beside the executable, as it is built and installed.
std::string ModulePath() {
  char path[PATH_MAX];
  uint32_t size = sizeof(path);
  if (_NSGetExecutablePath(path, &size) != 0) return TAV_DIALOGS_MODULE;
  std::string folder(path);
  const size_t slash = folder.rfind('/');
  folder.resize(slash == std::string::npos ? 0 : slash + 1);
  return folder + TAV_DIALOGS_MODULE;
}

}  // namespace

const AppKitDialogs* LoadAppKitDialogs(std::string& error) {
  static std::once_flag once;
  static const AppKitDialogs* dialogs = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    auto entry = reinterpret_cast<Entry>(dlsym(RTLD_DEFAULT, "TAVAppKitDialogs"));
    if (entry == nullptr) {
      const std::string path = ModulePath();
      // Kept for the process's life: AppKit's classes cannot be taken back out of the runtime.
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        const char* reason = dlerror();
        failure = reason != nullptr ? reason : path + " cannot be loaded";
        return;
      }
      entry = reinterpret_cast<Entry>(dlsym(module, "TAVAppKitDialogs"));
      if (entry == nullptr) {
        failure = path + " has no TAVAppKitDialogs";
        return;
      }
    }
    dialogs = entry();
  });
  error = failure;
  return dialogs;
}

}  // namespace qorl::tavhtmlengine::util::fs
