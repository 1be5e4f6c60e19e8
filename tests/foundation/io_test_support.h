// Helpers of the channel, file, environment and socket tests.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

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

// In a forked child: runs `wait` on a thread, interrupts it with a signal whose handler does not
// restart calls (so a waiting system call answers EINTR) a few times, then calls `release` and
// answers 0 when `wait` answered true. Answers 1 when it raised.
inline int RunInterruptedInChild(const std::function<bool()>& wait,
                                 const std::function<void()>& release) {
  return RunInChild([&] {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGUSR1, &action, nullptr) != 0) return 2;
    int result = 3;
    std::thread waiter([&] {
      try {
        result = wait() ? 0 : 4;
      } catch (const base::KTException& e) {
        fprintf(stderr, "interrupted wait raised: %s\n", e.What()->UTF8String());
        result = 1;
      }
    });
    for (int i = 0; i < 5; ++i) {
      usleep(20 * 1000);
      pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    release();
    waiter.join();
    return result;
  });
}

// The descriptors a process has open now (its own for pid 0), from /proc.
inline std::set<int> OpenDescriptors(pid_t pid = 0) {
  std::set<int> found;
  const std::string folder = pid == 0 ? "/proc/self/fd" : "/proc/" + std::to_string(pid) + "/fd";
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return found;
  // The listing's own descriptor is among them while it is read.
  const int own = pid == 0 ? dirfd(listing) : -1;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = atoi(entry->d_name);
    if (fd != own) found.insert(fd);
  }
  closedir(listing);
  return found;
}

// Whether a descriptor of another process (or of this one, pid 0) is close-on-exec, from the open
// flags /proc shows for it; false when it is not open.
inline bool IsCloseOnExecIn(pid_t pid, int fd) {
  const std::string path = (pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid)) +
                           "/fdinfo/" + std::to_string(fd);
  std::ifstream info(path);
  std::string key;
  while (info >> key) {
    if (key == "flags:") {
      std::string octal;
      info >> octal;
      return (std::stoul(octal, nullptr, 8) & O_CLOEXEC) != 0;
    }
  }
  return false;
}

// The descriptors a process has open now that are not among `before` and lack close-on-exec.
inline std::set<int> InheritableSince(const std::set<int>& before, pid_t pid = 0) {
  std::set<int> inheritable;
  for (int fd : OpenDescriptors(pid)) {
    if (before.count(fd) == 0 && !IsCloseOnExecIn(pid, fd)) inheritable.insert(fd);
  }
  return inheritable;
}

}  // namespace testing_support
}  // namespace ktfoundation
