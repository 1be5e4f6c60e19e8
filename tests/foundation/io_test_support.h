// Helpers of the channel, file, environment and socket tests.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "foundation/base/KTException.h"
#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kt-io-test-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    nftw(
        path_.c_str(),
        [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Starts the body in a forked child, which ends with the body's answer; an exception that escapes
// the body ends it with 99 after printing it. The child is bounded by an alarm, so a hung child
// fails instead of hanging. Answers the child's pid.
inline pid_t StartChild(const std::function<int()>& body) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  alarm(30);
  int code = 98;
  try {
    code = body();
  } catch (const base::KTException& e) {
    fprintf(stderr, "child raised %s: %s\n", e.ClassName()->UTF8String(), e.What()->UTF8String());
    code = 99;
  } catch (...) {
    code = 99;
  }
  fflush(nullptr);
  _exit(code);
}

// The child's exit code, or 128 + the signal that ended it.
inline int WaitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the body in a forked child (StartChild) and answers how it ended (WaitForChild).
inline int RunInChild(const std::function<int()>& body) { return WaitForChild(StartChild(body)); }

// In a forked child: gives up root for the user and group "nobody".
inline bool DropRoot() {
  const gid_t nobody = 65534;
  return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

inline bool IsCloseOnExec(int fd) { return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

}  // namespace testing_support
}  // namespace ktfoundation
