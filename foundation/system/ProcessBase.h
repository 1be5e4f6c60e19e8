// What every kind of child process keeps before and after its launch.
#pragma once

#include "foundation/system/IKTProcess.h"

namespace ktfoundation {
namespace system {

// Every field is guarded by the object's monitor. Subclasses start the child and store its end
// with Ended.
class ProcessBase : public IKTProcess {
 public:
  explicit ProcessBase(data::IKTString* command);

  data::IKTString* Command() override;
  data::IKTList* Arguments() override;
  IKTProcess* Arguments(data::IKTList* arguments) override;
  data::IKTString* WorkingDirectory() override;
  IKTProcess* WorkingDirectory(data::IKTString* path) override;
  data::IKTMutableMap* Environment() override;
  io::IKTChannel* StdInput() override;
  IKTProcess* StdInput(io::IKTChannel* channel) override;
  IKTProcess* StdInput(io::IKTPipe* pipe) override;
  io::IKTChannel* StdOutput() override;
  IKTProcess* StdOutput(io::IKTChannel* channel) override;
  IKTProcess* StdOutput(io::IKTPipe* pipe) override;
  io::IKTChannel* StdError() override;
  IKTProcess* StdError(io::IKTChannel* channel) override;
  IKTProcess* StdError(io::IKTPipe* pipe) override;
  int Pid() override;
  bool IsRunning() override;
  IKTProcess* WaitFor() override;
  IKTProcess* WaitFor(double seconds) override;
  int ExitCode() override;

  // KTIllegalArgument "Bad redirection channel" for a channel whose descriptor is unknown or -1;
  // null passes.
  static void CheckChannel(io::IKTChannel* channel);

 protected:
  ~ProcessBase() override;

  // The descriptors the child's standard streams come from: -1 for the null device, the child's
  // end for a pipe.
  int GetChildStdInFd();
  int GetChildStdOutFd();
  int GetChildStdErrFd();
  // Closes the parent's copies of the child's pipe ends.
  void ClosePipes();
  // KTIllegalState "Process already launched" once a pid is set.
  void CheckNotLaunched();
  // KTIllegalState "Process not launched" before.
  void CheckLaunched();
  // Stores the end and wakes every waiter; takes the monitor.
  void Ended(int exitCode);

  // Guarded by the monitor. -1 until launched.
  int pid_;
  // A copy of what was given.
  data::IKTString* command_;
  // A copy of the list last set; empty at first.
  data::IKTList* arguments_;
  // Null: the child inherits the parent's environment.
  data::IKTMutableMap* environment_;

 private:
  // Each checks the state (and the channel), then keeps the redirection in the slot.
  void RedirectTo(IKTType*& slot, io::IKTChannel* channel);
  void RedirectTo(IKTType*& slot, io::IKTPipe* pipe);
  static void Keep(IKTType*& slot, IKTType* redirection);

  // Null: the parent's current folder at launch.
  data::IKTString* workingDirectory_;
  // Retained: a channel, a pipe or null.
  IKTType* stdInput_;
  IKTType* stdOutput_;
  IKTType* stdError_;
  int exitCode_;
  bool ended_;
};

}  // namespace system
}  // namespace ktfoundation
