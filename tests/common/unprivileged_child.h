// Runs a piece of a test in a forked child that file permissions apply to: as root (CI) the child
// becomes the user "nobody" (65534) with no supplementary groups; as anyone else it stays who it
// is. The child gets a fresh folder of its own, which is also its HOME, and the processes it
// starts run as the same user.
//
// The tree the tests run from, or the temporary folder, may lie in a folder that only root may
// search (a clone in a mktemp folder), which would keep "nobody" from the test program, its
// libraries, its own folder and the executables and files a test names. So before giving up root
// the child takes a mount namespace of its own in which every such folder on the way to them is
// replaced by a searchable folder that holds the same entries (each bound from the original).
// Nothing else changes: every file keeps its owner and mode, so what the kernel refuses "nobody" is
// what it refuses any user.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <link.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tav::testing {

constexpr uid_t kUnprivilegedId = 65534;

namespace unprivileged_detail {

// The test program, every library it has loaded and the working folder: what the child of a
// test may touch without naming it.
inline std::vector<std::string> ProgramPaths() {
  std::vector<std::string> paths = {"/proc/self/exe"};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &paths);
  char working[PATH_MAX];
  if (getcwd(working, sizeof working) != nullptr) paths.push_back(working);
  return paths;
}

// The folders on the way to each path (the path itself when it is one) that others may not
// search, outermost first.
inline std::vector<std::string> ClosedFolders(const std::vector<std::string>& paths) {
  std::set<std::string> seen;
  std::vector<std::string> closed;
  for (const std::string& path : paths) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) continue;
    std::filesystem::path folder = "/";
    for (const auto& part : std::filesystem::path(resolved).relative_path()) {
      folder /= part;
      struct stat status;
      if (!seen.insert(folder).second || stat(folder.c_str(), &status) != 0) continue;
      if (S_ISDIR(status.st_mode) && (status.st_mode & S_IXOTH) == 0) closed.push_back(folder);
    }
  }
  return closed;
}

// Covers the folder with a searchable one of the same owner, holding the same entries: each
// bound from the original (reached through a descriptor opened before it was covered), links
// made again. Answers what failed, or "".
inline std::string MakeSearchable(const std::string& folder) {
  const int original = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (original < 0) return "cannot open " + folder;
  struct stat status;
  if (fstat(original, &status) != 0) {
    close(original);
    return "cannot look at " + folder;
  }
  // tmpfs reads the mode in octal.
  char options[64];
  std::snprintf(options, sizeof options, "mode=%o,uid=%u,gid=%u", (status.st_mode & 07777) | 0111,
                status.st_uid, status.st_gid);
  if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
    close(original);
    return "cannot cover " + folder;
  }
  DIR* entries = fdopendir(dup(original));
  std::string failed = entries == nullptr ? "cannot list " + folder : "";
  for (dirent* entry; failed.empty() && (entry = readdir(entries));) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string target = folder + "/" + name;
    struct stat kind;
    if (fstatat(original, name.c_str(), &kind, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(kind.st_mode)) {
      char link[PATH_MAX];
      const ssize_t length = readlinkat(original, name.c_str(), link, sizeof link - 1);
      if (length < 0 || symlink(std::string(link, length).c_str(), target.c_str()) != 0) {
        failed = "cannot make the link " + target + " again";
      }
      continue;
    }
    const int source = openat(original, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const bool placed =
        S_ISDIR(kind.st_mode)
            ? mkdir(target.c_str(), 0700) == 0
            : close(open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)) == 0;
    const std::string from = "/proc/self/fd/" + std::to_string(source);
    if (source < 0 || !placed ||
        mount(from.c_str(), target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
      failed = "cannot bind " + target;
    }
    if (source >= 0) close(source);
  }
  if (entries != nullptr) closedir(entries);
  close(original);
  return failed;
}

// In the forked child, as root: a mount namespace in which "nobody" reaches every path. Answers
// what failed, or "".
inline std::string OpenTheWayTo(const std::vector<std::string>& paths) {
  const std::vector<std::string> closed = ClosedFolders(paths);
  if (closed.empty()) return "";
  if (unshare(CLONE_NEWNS) != 0) return "no private mount namespace";
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "mounts not private";
  for (const std::string& folder : closed) {
    const std::string failed = MakeSearchable(folder);
    if (!failed.empty()) return failed;
  }
  return "";
}

}  // namespace unprivileged_detail

// Runs body(folder) in the child; its test failures fail the calling test. `reachable` names
// what else the child needs beyond the test program and its libraries (an executable it starts,
// a file it reads).
inline void RunUnprivileged(const std::vector<std::string>& reachable,
                            const std::function<void(const std::string& folder)>& body) {
  std::string pattern = std::filesystem::temp_directory_path() / "tav-unprivileged-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
  }

  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root) {
      std::vector<std::string> paths = unprivileged_detail::ProgramPaths();
      paths.push_back(folder);
      paths.insert(paths.end(), reachable.begin(), reachable.end());
      const std::string failed = unprivileged_detail::OpenTheWayTo(paths);
      if (!failed.empty()) {
        std::fprintf(stderr, "cannot open the way to the test's files: %s\n", failed.c_str());
        _exit(1);
      }
      if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
          setuid(kUnprivilegedId) != 0) {
        std::fprintf(stderr, "cannot become an unprivileged user\n");
        _exit(1);
      }
    }
    setenv("HOME", folder.c_str(), 1);
    body(folder);
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // What the child locked away is opened up again so that all of it can go.
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    chmod(it->path().c_str(), 0700);
  }
  chmod(folder.c_str(), 0700);
  std::filesystem::remove_all(folder, ignored);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged child failed (status " << status << "); see its output above";
}

inline void RunUnprivileged(const std::function<void(const std::string& folder)>& body) {
  RunUnprivileged({}, body);
}

}  // namespace tav::testing
