// A child process started with vfork and execve.
#pragma once

#include "foundation/system/ProcessBase.h"

namespace ktfoundation {
namespace system {

// Each launched child leads a process group of its own and has one detached reaper thread that
// waits for it and stores its exit code; the reaper keeps the object alive until then. When the
// reaper cannot be started, Launch kills and reaps the child itself, closes the child's pipe ends,
// stores the child's end and raises.
class PosixProcess : public ProcessBase {
 public:
  explicit PosixProcess(data::IKTString* command) : ProcessBase(command) {}

  IKTProcess* Launch() override;
  IKTProcess* Terminate() override;
  // Sees the child's end itself, and reaps it when the reaper has not yet.
  IKTProcess* WaitFor() override;
  using ProcessBase::WaitFor;

  // The reaper thread's body: waits for the child's end, then reaps it and stores its exit code
  // under the monitor (unless a waiter has).
  void ReapChild();
  // Waits for the child's end and answers it as an exit code: the exit status, 128 + the signal
  // that ended it, the raw status of a stopped child; 0 when somebody else reaped it, -1 when
  // waiting failed otherwise.
  static int Wait4(int pid);

 private:
  // Waits for the child's end without reaping it; false when it cannot be waited for (somebody
  // else reaped it).
  static bool AwaitEnd(int pid);
  // Reaps the child and stores its exit code, unless that has been done.
  void ReapIfRunning(int pid);
  // argv and envp in memory of the current pool.
  char** BuildArguments();
  char** BuildEnvironment();
};

}  // namespace system
}  // namespace ktfoundation
