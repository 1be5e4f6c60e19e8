/*
 * Starts a program with posix_spawn and follows it to its end. Reap is the one place that collects
 * the exit status, and it stores it in status_. From then on Wait answers from status_ and Kill
 * does nothing, because the system may give a reaped pid to another process. The process
 * descriptor lets Wait sleep until the child ends; without it Wait checks every few milliseconds.
 */
#include "src/driver/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tav_cef/DriverError.h"

namespace tav::cef {
namespace {

// The null-terminated array that posix_spawn expects. The pointers lead into |words|, which must
// outlive the result and stay unchanged meanwhile.
std::vector<char*> Pointers(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, int keep_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The same descriptor number: dup2 onto itself clears its close-on-exec flag.
  posix_spawn_file_actions_adddup2(&actions, keep_fd, keep_fd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A blocked or ignored signal stays so across exec. The child therefore starts with an empty
  // signal mask and the default SIGPIPE, whatever this process has set for itself.
  sigset_t no_signals, defaults;
  sigemptyset(&no_signals);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> env_pointers = Pointers(env);
  // posix_spawn returns the error number itself and does not report through errno.
  const int error = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv_pointers.data(),
                                env_pointers.data());
  // Released before the error is tested, so that the throw below leaks neither object.
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw DriverError("cannot start " + path + ": " + strerrordesc_np(error));
  }
  // Through syscall(): glibc 2.36 declares pidfd_open without C linkage for C++.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    // SIGKILL alone would leave a zombie; the Wait after it collects the status.
    Kill();
    Wait(std::chrono::seconds(10));
  }
  if (pidfd_ >= 0) close(pidfd_);
}

bool ChildProcess::Reap() {
  int status = 0;
  pid_t done;
  // WNOHANG makes waitpid return 0 at once while the child runs, which counts as not done. An
  // interrupted call is repeated.
  do {
    done = waitpid(pid_, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done != pid_) return false;
  // Without WUNTRACED or WCONTINUED, waitpid reports ended children only, so one that was not
  // signaled has exited and has an exit code.
  status_ = WIFSIGNALED(status) ? ExitStatus::Signaled(WTERMSIG(status))
                                : ExitStatus::Exited(WEXITSTATUS(status));
  return true;
}

std::optional<ExitStatus> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Reap runs before the clock is looked at, so a limit of zero still notices a child that has
  // ended.
  while (!status_ && !Reap()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (pidfd_ >= 0) {
      // Readable once the child has ended.
      struct pollfd ended = {pidfd_, POLLIN, 0};
      // The result is not needed: after the child's end, a timeout or an interruption alike, the
      // loop reaps again and works out the time left.
      poll(&ended, 1, static_cast<int>(left.count()));
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    }
  }
  return status_;
}

// Does not wait; the status comes from a later Wait. A child that ended but was not reaped still
// holds its pid, so the signal cannot hit another process.
void ChildProcess::Kill() {
  if (!status_) kill(pid_, SIGKILL);
}

}  // namespace tav::cef
