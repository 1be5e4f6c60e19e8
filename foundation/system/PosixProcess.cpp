#include "foundation/system/PosixProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <typeinfo>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTPath.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"
#include "foundation/thread/IKTThread.h"
#include "foundation/thread/KTSynchronized.h"
#include "foundation/thread/MemberFunctor.h"
#include "foundation/thread/Runnable.h"

namespace ktfoundation {
namespace system {

using data::IKTString;
using thread::KTSynchronized;

namespace {

// The reaper's frames are few, but the sanitizers' and the exception logger's are not.
constexpr unsigned kReaperStackSize = 64 * 1024;

typedef thread::impl::MemberFunctor<PosixProcess> ReaperFunctor;
typedef thread::impl::Runnable<ReaperFunctor> Reaper;

// Everything the child needs, made before it starts: between its start and execve the child may
// only make async-signal-safe calls, and it runs in the parent's memory (see StartChild), so it
// allocates nothing, writes nothing but its own frames, and reads nothing but this.
struct ChildPlan {
  const char* executable;
  char* const* arguments;
  char* const* environment;
  const char* workingDirectory;
  int streams[3];  // the source of descriptors 0, 1 and 2; -1 for the null device
  int descriptorLimit;
};

[[noreturn]] void ChildFails() { _exit(IKTProcess::kLaunchFailedExitCode); }

// The same open file above the standard descriptors, so that putting the three sources in place
// overwrites none of them (standard output sent to the parent's descriptor 0, say).
int AboveStandardDescriptors(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
  if (moved == -1) ChildFails();
  return moved;
}

// Dispositions and the mask are inherited through execve; the program gets the defaults, not
// what the parent's threads chose for themselves (an ignored SIGPIPE, a blocked SIGTERM).
void ResetSignals() {
  struct sigaction standard;
  memset(&standard, 0, sizeof standard);
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  // SIGKILL, SIGSTOP and the C library's own signals refuse; they need nothing.
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void RunChild(const ChildPlan& plan) {
  setpgid(0, 0);
  if (chdir(plan.workingDirectory) == -1) ChildFails();
  int sources[3];
  for (int stream = 0; stream < 3; ++stream) {
    sources[stream] =
        plan.streams[stream] != -1 ? AboveStandardDescriptors(plan.streams[stream]) : -1;
  }
  for (int stream = 0; stream < 3; ++stream) {
    if (sources[stream] != -1) continue;
    // Reading the null device gives the end of the input at once.
    const int null = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null == -1) ChildFails();
    sources[stream] = AboveStandardDescriptors(null);
  }
  for (int stream = 0; stream < 3; ++stream) {
    // dup2 clears close-on-exec on the copy, which every descriptor of the library has set.
    if (dup2(sources[stream], stream) == -1) ChildFails();
  }
  posix::Portable::CloseFrom(STDERR_FILENO + 1, plan.descriptorLimit);
  ResetSignals();
  execve(plan.executable, plan.arguments, plan.environment);
  ChildFails();
}

// Starts the child the way posix_spawn does inside: vfork, so that the child borrows the
// parent's memory instead of copying its page tables (which a fork does, and execve throws
// away at once), while the parent waits until the child has called execve or ended. The child
// runs on the parent's stack below this frame and never returns into it. Every signal is blocked
// meanwhile, so that no handler of the parent runs in the child before the child has reset them;
// the parent's mask is back when this returns, and so is its errno, which the child's calls
// share.
pid_t StartChild(const ChildPlan& plan) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const int savedErrno = errno;
  const pid_t pid = vfork();
  if (pid == 0) RunChild(plan);
  const int startErrno = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid == -1) PosixError::Throw("fork", startErrno);
  errno = savedErrno;
  // The child sets its group too, but a Terminate right after Launch must not find it unset.
  // EACCES: the child has run execve already; ESRCH: it has gone already.
  setpgid(pid, pid);
  return pid;
}

// For a launch that cannot go on: the child and whatever it started go, and nothing is left to
// reap. Answers the child's exit code.
int KillAndReap(pid_t pid) {
  if (killpg(pid, SIGKILL) == -1) kill(pid, SIGKILL);
  return PosixProcess::Wait4(pid);
}

}  // namespace

char** PosixProcess::BuildArguments() {
  const int32_t count = arguments_->Count();
  char** vector = static_cast<char**>(base::IKTAutoReleasePool::TempMemory(
      (static_cast<size_t>(count) + 2) * sizeof(char*), base::IKTAllocator::Malloc()));
  vector[0] = const_cast<char*>(posix::Posix::Text(command_));
  for (int32_t i = 0; i < count; ++i) {
    IKTType* element = arguments_->Get(i);
    IKTString* text = dynamic_cast<IKTString*>(element);
    if (text == nullptr) base::KTBadCast::Throw(typeid(IKTString), element);
    vector[i + 1] = const_cast<char*>(posix::Posix::Text(text));
  }
  vector[count + 1] = nullptr;
  return vector;
}

char** PosixProcess::BuildEnvironment() {
  if (environment_ == nullptr) return posix::Posix::GetEnviron();
  const int32_t count = environment_->Count();
  char** vector = static_cast<char**>(base::IKTAutoReleasePool::TempMemory(
      (static_cast<size_t>(count) + 1) * sizeof(char*), base::IKTAllocator::Malloc()));
  data::IKTMap::Iterator* entries = environment_->EntryIterator();
  int32_t i = 0;
  while (i < count && entries->HasNext()) {
    const data::IKTMap::Pair pair = entries->Next();
    vector[i++] =
        const_cast<char*>(posix::Posix::Text(IKTString::Format("%@=%@", pair.key, pair.value)));
  }
  vector[i] = nullptr;
  return vector;
}

IKTProcess* PosixProcess::Launch() {
  base::IKTAutoReleasePool::Scope pool;
  Reaper* reaper;
  pid_t pid;
  {
    KTSynchronized lock(this);
    CheckNotLaunched();
    ChildPlan plan;
    plan.executable = posix::Posix::Text(io::IKTPath::AbsolutePath(command_));
    plan.workingDirectory = posix::Posix::Text(WorkingDirectory());
    plan.arguments = BuildArguments();
    plan.environment = BuildEnvironment();
    plan.streams[STDIN_FILENO] = GetChildStdInFd();
    plan.streams[STDOUT_FILENO] = GetChildStdOutFd();
    plan.streams[STDERR_FILENO] = GetChildStdErrFd();
    plan.descriptorLimit = getdtablesize();
    // Made before the start, so that as little as possible can fail after it.
    reaper = new Reaper(ReaperFunctor(this, &PosixProcess::ReapChild));
    pid = StartChild(plan);
    pid_ = pid;
  }
  // The redirections cannot change any more. The thread is started outside the monitor: a
  // monitor is never held while another one is taken.
  try {
    thread::IKTThread::Spawn(reaper, IKTString::Format("<Process Reaper (pid=%d)>", pid),
                             kReaperStackSize, true);
  } catch (...) {
    // Nobody will reap the child: it goes now, and the process counts as ended.
    Ended(KillAndReap(pid));
    ClosePipes();
    throw;
  }
  ClosePipes();
  return this;
}

IKTProcess* PosixProcess::Terminate() {
  KTSynchronized lock(this);
  CheckLaunched();
  // Once the child has been reaped its pid, and with it the group's id, may belong to somebody
  // else. The reaper reaps under this monitor, so an unreaped child still holds both here.
  if (IsRunning()) killpg(pid_, SIGTERM);
  return this;
}

IKTProcess* PosixProcess::WaitFor() {
  int pid;
  {
    KTSynchronized lock(this);
    CheckLaunched();
    if (!IsRunning()) return this;
    pid = pid_;
  }
  // The waiter sees the end itself rather than waiting for the reaper's word: one wake-up less
  // between the child's end and the caller. Whichever of the two takes the monitor first reaps.
  if (AwaitEnd(pid)) ReapIfRunning(pid);
  return ProcessBase::WaitFor();
}

void PosixProcess::ReapChild() {
  int pid;
  {
    KTSynchronized lock(this);
    pid = pid_;
  }
  AwaitEnd(pid);
  ReapIfRunning(pid);
}

bool PosixProcess::AwaitEnd(int pid) {
  siginfo_t info;
  int result;
  do {
    result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  } while (result == -1 && errno == EINTR);
  return result == 0;
}

void PosixProcess::ReapIfRunning(int pid) {
  // Reaping and storing the code are one step under the monitor, so that Terminate never
  // signals a pid that has been given back.
  KTSynchronized lock(this);
  if (IsRunning()) Ended(Wait4(pid));
}

int PosixProcess::Wait4(int pid) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid, &status, 0);
  } while (result == -1 && errno == EINTR);
  if (result == -1) return errno == ECHILD ? 0 : -1;
  const int low = status & 0x7F;
  if (low == 0x7F) return status;  // stopped
  if (low != 0) return low | 128;  // ended by a signal
  return (status >> 8) & 0xFF;     // the exit status
}

}  // namespace system
}  // namespace ktfoundation
