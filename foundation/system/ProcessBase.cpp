/*
 * Holds the settings of a child process until its launch and its result afterwards. Setters work
 * only while pid_ is -1; the launch, done by a subclass, sets pid_ and so freezes arguments,
 * folder and redirections. The end arrives through Ended, which stores the exit code and wakes the
 * threads blocked in WaitFor. Subclasses call some of these methods with the object's monitor
 * already held, so the monitor must let its owner enter again.
 */
#include "foundation/system/ProcessBase.h"

#include <chrono>
#include <typeinfo>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTUnsupportedOperation.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/system/IKTEnvironment.h"
#include "foundation/thread/KTSynchronized.h"

namespace ktfoundation {
namespace system {

using base::KTAssert;
using data::IKTList;
using data::IKTString;
using io::IKTChannel;
using io::IKTPipe;
using thread::KTSynchronized;

namespace {

// Which way the child uses a stream: it reads its standard input and writes the other two.
enum class ChildEnd { kReads, kWrites };

// The channel of a redirection that the child uses (`child`) or the parent keeps (`!child`).
IKTChannel* ChannelOf(IKTType* redirection, ChildEnd direction, bool child) {
  if (redirection == nullptr) return nullptr;
  if (IKTPipe* pipe = dynamic_cast<IKTPipe*>(redirection)) {
    // The child reads from a pipe for its input and writes to one for its output; the parent holds
    // the opposite end. For standard output seen from the parent, the direction test is false and
    // child is false, so the comparison gives true: the read end.
    const bool readEnd = (direction == ChildEnd::kReads) == child;
    return readEnd ? pipe->ReadChannel() : pipe->WriteChannel();
  }
  if (IKTChannel* channel = dynamic_cast<IKTChannel*>(redirection)) return channel;
  base::KTBadCast::Throw(typeid(IKTChannel), redirection);
}

int ChildFd(IKTType* redirection, ChildEnd direction) {
  IKTChannel* channel = ChannelOf(redirection, direction, true);
  return channel != nullptr ? channel->OSHandle() : -1;
}

void CloseChildEnd(IKTType* redirection, ChildEnd direction) {
  // A plain channel stays open: it may be the parent's own standard output, which the parent goes
  // on using.
  if (dynamic_cast<IKTPipe*>(redirection) == nullptr) return;
  ChannelOf(redirection, direction, true)->Close();
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ProcessBase::ProcessBase(IKTString* command)
    : pid_(-1),
      command_(nullptr),
      arguments_(nullptr),
      environment_(nullptr),
      workingDirectory_(nullptr),
      stdInput_(nullptr),
      stdOutput_(nullptr),
      stdError_(nullptr),
      exitCode_(-1),
      ended_(false) {
  KTAssert::CheckNotNull(command);
  command_ = command->Copy().Detach();
  arguments_ = IKTList::Create(0, nullptr).Detach();
  stdInput_ = IKTType::Retain(IKTChannel::StdInput());
  stdOutput_ = IKTType::Retain(IKTChannel::StdOutput());
  stdError_ = IKTType::Retain(IKTChannel::StdError());
}

ProcessBase::~ProcessBase() {
  IKTType::Release(command_);
  IKTType::Release(arguments_);
  IKTType::Release(environment_);
  IKTType::Release(workingDirectory_);
  IKTType::Release(stdInput_);
  IKTType::Release(stdOutput_);
  IKTType::Release(stdError_);
}

void ProcessBase::CheckChannel(IKTChannel* channel) {
  if (channel == nullptr) return;
  int fd = -1;
  try {
    fd = channel->OSHandle();
  } catch (const base::KTUnsupportedOperation&) {
  }
  if (fd == -1) base::KTIllegalArgument::Throw("Bad redirection channel");
}

void ProcessBase::CheckNotLaunched() {
  // Nothing here resets pid_ after the child's end, so an object that has run once cannot be
  // launched again.
  if (pid_ != -1) base::KTIllegalState::Throw("Process already launched");
}

void ProcessBase::CheckLaunched() {
  if (pid_ == -1) base::KTIllegalState::Throw("Process not launched");
}

IKTString* ProcessBase::Command() {
  KTSynchronized lock(this);
  return command_;
}

IKTList* ProcessBase::Arguments() {
  KTSynchronized lock(this);
  return arguments_;
}

IKTProcess* ProcessBase::Arguments(IKTList* arguments) {
  KTAssert::CheckNotNull(arguments);
  KTSynchronized lock(this);
  CheckNotLaunched();
  // Copied before the old list is released, so that handing back the very list Arguments()
  // returned works, and a failed copy leaves the old list in place.
  IKTList* copy = arguments->Copy().Detach();
  IKTType::Release(arguments_);
  arguments_ = copy;
  return this;
}

IKTString* ProcessBase::WorkingDirectory() {
  KTSynchronized lock(this);
  if (workingDirectory_ != nullptr) return workingDirectory_;
  return IKTEnvironment::Instance()->WorkingDirectory();
}

IKTProcess* ProcessBase::WorkingDirectory(IKTString* path) {
  KTSynchronized lock(this);
  CheckNotLaunched();
  IKTString* copy = path != nullptr ? path->Copy().Detach() : nullptr;
  IKTType::Release(workingDirectory_);
  workingDirectory_ = copy;
  return this;
}

data::IKTMutableMap* ProcessBase::Environment() {
  {
    KTSynchronized lock(this);
    CheckNotLaunched();
    if (environment_ != nullptr) return environment_;
  }
  // The snapshot takes the environment's monitor; a monitor is never held while another one is
  // taken.
  data::IKTMutableMap* snapshot = IKTEnvironment::Instance()->Snapshot();
  KTSynchronized lock(this);
  // The monitor was free during the snapshot, so both conditions are tested again: a launch in
  // between raises, and a map that another thread has installed meanwhile wins over this one.
  CheckNotLaunched();
  // Even a caller that only reads the map causes this: from here on the child gets the map, and
  // later changes to the parent's environment no longer reach it.
  if (environment_ == nullptr) environment_ = IKTType::Retain(snapshot);
  return environment_;
}

void ProcessBase::RedirectTo(IKTType*& slot, IKTChannel* channel) {
  KTSynchronized lock(this);
  CheckNotLaunched();
  CheckChannel(channel);
  Keep(slot, channel);
}

void ProcessBase::RedirectTo(IKTType*& slot, IKTPipe* pipe) {
  KTSynchronized lock(this);
  CheckNotLaunched();
  Keep(slot, pipe);
}

void ProcessBase::Keep(IKTType*& slot, IKTType* redirection) {
  // Retaining comes first, because the new redirection may be the one already in the slot, and
  // releasing its last reference would destroy it.
  IKTType::Retain(redirection);
  IKTType::Release(slot);
  slot = redirection;
}

IKTChannel* ProcessBase::StdInput() {
  KTSynchronized lock(this);
  return ChannelOf(stdInput_, ChildEnd::kReads, false);
}

IKTProcess* ProcessBase::StdInput(IKTChannel* channel) {
  RedirectTo(stdInput_, channel);
  return this;
}

IKTProcess* ProcessBase::StdInput(IKTPipe* pipe) {
  RedirectTo(stdInput_, pipe);
  return this;
}

IKTChannel* ProcessBase::StdOutput() {
  KTSynchronized lock(this);
  return ChannelOf(stdOutput_, ChildEnd::kWrites, false);
}

IKTProcess* ProcessBase::StdOutput(IKTChannel* channel) {
  RedirectTo(stdOutput_, channel);
  return this;
}

IKTProcess* ProcessBase::StdOutput(IKTPipe* pipe) {
  RedirectTo(stdOutput_, pipe);
  return this;
}

IKTChannel* ProcessBase::StdError() {
  KTSynchronized lock(this);
  return ChannelOf(stdError_, ChildEnd::kWrites, false);
}

IKTProcess* ProcessBase::StdError(IKTChannel* channel) {
  RedirectTo(stdError_, channel);
  return this;
}

IKTProcess* ProcessBase::StdError(IKTPipe* pipe) {
  RedirectTo(stdError_, pipe);
  return this;
}

// These three read the slots without locking; the caller must hold the monitor, as Launch does.
int ProcessBase::GetChildStdInFd() { return ChildFd(stdInput_, ChildEnd::kReads); }
int ProcessBase::GetChildStdOutFd() { return ChildFd(stdOutput_, ChildEnd::kWrites); }
int ProcessBase::GetChildStdErrFd() { return ChildFd(stdError_, ChildEnd::kWrites); }

// Needed after the launch: while the parent still holds the write end of an output pipe, its own
// reads from that pipe never reach the end of the data. The slots are read without the monitor,
// which works because the setters refuse to change them once pid_ is set.
void ProcessBase::ClosePipes() {
  CloseChildEnd(stdInput_, ChildEnd::kReads);
  CloseChildEnd(stdOutput_, ChildEnd::kWrites);
  CloseChildEnd(stdError_, ChildEnd::kWrites);
}

int ProcessBase::Pid() {
  KTSynchronized lock(this);
  CheckLaunched();
  return pid_;
}

bool ProcessBase::IsRunning() {
  KTSynchronized lock(this);
  return pid_ != -1 && !ended_;
}

// Waiting gives up the monitor, which Ended needs to store the result; the loop tests ended_ again
// after each wake-up, so a wake-up without an end does no harm.
IKTProcess* ProcessBase::WaitFor() {
  KTSynchronized lock(this);
  CheckLaunched();
  while (!ended_) lock.Wait();
  return this;
}

IKTProcess* ProcessBase::WaitFor(double seconds) {
  // Fixed before the monitor is taken, so time spent getting it counts as well. With 2 seconds and
  // a wake-up after 0.5, the next wait lasts at most 1.5. The steady clock keeps a change of the
  // system time from altering the wait.
  const double deadline = SteadySeconds() + seconds;
  KTSynchronized lock(this);
  CheckLaunched();
  while (!ended_) {
    const double remaining = deadline - SteadySeconds();
    // Written as a negation so that NaN also leaves the loop, as zero and negative times do. The
    // caller gets the same object after a timeout as after an end and must ask IsRunning to tell
    // them apart.
    if (!(remaining > 0)) break;
    lock.WaitFor(remaining);
  }
  return this;
}

int ProcessBase::ExitCode() {
  KTSynchronized lock(this);
  // This also covers a process that was never launched, so the initial -1 of exitCode_ is not
  // handed out.
  if (!ended_) base::KTIllegalState::Throw("Process not terminated");
  return exitCode_;
}

void ProcessBase::Ended(int exitCode) {
  KTSynchronized lock(this);
  exitCode_ = exitCode;
  ended_ = true;
  lock.NotifyAll();
}

}  // namespace system
}  // namespace ktfoundation
