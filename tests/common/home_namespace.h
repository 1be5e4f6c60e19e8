// A private home folder for a process: its own mount namespace with a folder bound over the home
// folder that the user database names, so that what the engine writes under "home" never reaches
// the real one. No test framework needed, so benchmarks use it too.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace tav::testing {

// The real user's home folder from the user database.
inline std::string UserDatabaseHome() {
  const struct passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Writes a whole small file (the identity maps of a user namespace).
inline bool WriteWholeFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Gives the calling process (single-threaded; the processes it starts follow it) a mount
// namespace of its own, a user namespace too when it is not root, with the folder bound over the
// home folder. Answers what failed, or "".
inline std::string EnterPrivateHome(const std::string& folder, const std::string& home) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no private mount namespace";
    if (!WriteWholeFile("/proc/self/setgroups", "deny") ||
        !WriteWholeFile("/proc/self/uid_map",
                        std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteWholeFile("/proc/self/gid_map",
                        std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
      return "no identity mapping in the user namespace";
    }
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "mounts not private";
  if (mount(folder.c_str(), home.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return "cannot bind a folder over " + home;
  }
  return "";
}

}  // namespace tav::testing
