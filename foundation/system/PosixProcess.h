// A child process started with fork and execve.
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

  // The reaper thread's body: waits for the child's end, then reaps it and stores its exit code
  // under the monitor.
  void ReapChild();
  // Waits for the child's end and answers it as an exit code: the exit status, 128 + the signal
  // that ended it, the raw status of a stopped child; 0 when somebody else reaped it, -1 when
  // waiting failed otherwise.
  static int Wait4(int pid);

 private:
  // argv and envp in memory of the current pool.
  char** BuildArguments();
  char** BuildEnvironment();
};

}  // namespace system
}  // namespace ktfoundation
