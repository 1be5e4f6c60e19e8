// A child process: set up, launched once, then watched until it ends.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTList;
class IKTMutableMap;
class IKTString;
}  // namespace data
namespace io {
class IKTChannel;
class IKTPipe;
}  // namespace io
namespace system {

// The command, arguments, working directory, environment and standard streams are set before
// Launch; afterwards every setter raises KTIllegalState "Process already launched". Pid, WaitFor
// and Terminate raise "Process not launched" before Launch, ExitCode "Process not terminated"
// until the child has ended. Every operation holds the object's monitor (KTSynchronized on its
// address); WaitFor gives it up while it waits. Setters answer the process itself.
//
// A child that cannot run its program (a missing or non-executable file, a working directory
// that cannot be entered, a stream that cannot be set up) ends with exit code 71. Launch itself
// raises for what goes wrong before the child exists, and then nothing was started; and when the
// thread that waits for the child cannot be started, and then the child has been killed and
// reaped, its pipe ends are closed and the process counts as ended.
class IKTProcess : public IKTType {
 public:
  // The exit code of a child that could not run its program.
  static constexpr int kLaunchFailedExitCode = 71;

  virtual data::IKTString* Command() = 0;
  // The arguments after argument 0, which is the command's own text.
  virtual data::IKTList* Arguments() = 0;
  // Keeps a copy; KTNullPtr for null.
  virtual IKTProcess* Arguments(data::IKTList* arguments) = 0;
  // The folder set, else the parent's current folder as it is now.
  virtual data::IKTString* WorkingDirectory() = 0;
  // Keeps a copy; null goes back to the parent's current folder at launch.
  virtual IKTProcess* WorkingDirectory(data::IKTString* path) = 0;
  // The variables the child gets, for the caller to edit in place: a snapshot of the parent's
  // environment, taken on the first call. A process whose environment was never asked gives the
  // child the parent's environment as it is at launch.
  virtual data::IKTMutableMap* Environment() = 0;

  // A new process shares the parent's descriptors 0, 1 and 2 (the standard channels). A
  // redirection is a channel, a pipe or null (the null device). The getters answer the parent's
  // end: the channel itself, a standard input pipe's write channel, a standard output or error
  // pipe's read channel. Launch closes the child's end of a pipe in the parent, so that the
  // parent reads the end of the child's output once the child is gone; a channel is left open
  // for its owner to close.
  virtual io::IKTChannel* StdInput() = 0;
  // KTIllegalArgument "Bad redirection channel" for a channel without a descriptor.
  virtual IKTProcess* StdInput(io::IKTChannel* channel) = 0;
  virtual IKTProcess* StdInput(io::IKTPipe* pipe) = 0;
  virtual io::IKTChannel* StdOutput() = 0;
  virtual IKTProcess* StdOutput(io::IKTChannel* channel) = 0;
  virtual IKTProcess* StdOutput(io::IKTPipe* pipe) = 0;
  virtual io::IKTChannel* StdError() = 0;
  virtual IKTProcess* StdError(io::IKTChannel* channel) = 0;
  virtual IKTProcess* StdError(io::IKTPipe* pipe) = 0;

  // Starts the child in a process group of its own, with the command never looked up on a
  // search path; a detached thread waits for its end. KTIllegalState "Process already launched"
  // when called again.
  virtual IKTProcess* Launch() = 0;
  virtual int Pid() = 0;
  // Launched and not yet ended.
  virtual bool IsRunning() = 0;
  // Until the child has ended.
  virtual IKTProcess* WaitFor() = 0;
  // Until the child has ended or the seconds have passed, whichever comes first; says nothing
  // about which it was.
  virtual IKTProcess* WaitFor(double seconds) = 0;
  // SIGTERM to the child's process group (grandchildren that stayed in it too); does not wait.
  // Nothing once the child's end is known: its pid may have been given to another process.
  virtual IKTProcess* Terminate() = 0;
  // The exit status, or 128 + the number of the signal that ended the child.
  virtual int ExitCode() = 0;

  // A new process for the command, not launched yet, autoreleased. KTNullPtr for null.
  static IKTProcess* Process(data::IKTString* command);
  // Process(command), Arguments(arguments), Launch(). KTNullPtr for a null command or list.
  static IKTProcess* Launch(data::IKTString* command, data::IKTList* arguments);

 protected:
  IKTProcess() {}
};

}  // namespace system
}  // namespace ktfoundation
