// A launched child process, waited for with a limit.
#ifndef TAV_PLATFORM_CEF_SRC_DRIVER_CHILDPROCESS_H_
#define TAV_PLATFORM_CEF_SRC_DRIVER_CHILDPROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tav_cef/ExitStatus.h"

namespace tav::cef {

class ChildProcess {
 public:
  // Starts |path| with |argv| (argv[0] included) and the environment |env|; |keep_fd| stays
  // open in the child, every other descriptor marked close-on-exec is closed. Throws
  // DriverError when the program cannot be started.
  ChildProcess(const std::string& path, const std::vector<std::string>& argv,
               const std::vector<std::string>& env, int keep_fd);
  // Kills the child and reaps it when it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // How it ended, once it has; waits at most |limit| for that. Nullopt while it runs.
  std::optional<ExitStatus> Wait(std::chrono::milliseconds limit);
  // Sends SIGKILL, unless it was reaped already.
  void Kill();

 private:
  bool Reap();

  pid_t pid_ = -1;
  int pidfd_ = -1;  // -1 where the kernel has no process descriptors
  std::optional<ExitStatus> status_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_DRIVER_CHILDPROCESS_H_
