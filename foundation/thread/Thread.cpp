#include "foundation/thread/Thread.h"

#include <cerrno>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/posix/PThread.h"
#include "foundation/system/PosixError.h"
#include "foundation/thread/KTSynchronized.h"
#include "foundation/util/IKTDate.h"

namespace ktfoundation {
namespace thread {

using posix::PThread;

Thread::Thread(IKTRunnable* runnable, data::IKTString* name, unsigned stackSize, bool detached)
    : AbstractThread(name, runnable), alive_(true), handle_(), joinable_(!detached) {
  Retain();
  // The new thread takes the monitor before its body runs, so it sees the handle; so does every
  // other caller of a member that reads it under the monitor.
  KTSynchronized lock(this);
  handle_ = PThread::create(ThreadProc, this, stackSize, detached);
}

Thread::Thread(data::IKTString* name)
    : AbstractThread(name, nullptr), alive_(true), handle_(pthread_self()), joinable_(false) {
  TLS::Get()->threadEntry = this;
}

Thread::~Thread() {
  if (joinable_) pthread_detach(handle_);
}

void* Thread::ThreadProc(void* argument) {
  Thread* thread = static_cast<Thread*>(argument);
  { KTSynchronized lock(thread); }
  thread->Run();
  return nullptr;
}

bool Thread::IsCallingThread() const { return pthread_equal(handle_, pthread_self()) != 0; }

bool Thread::IsAlive() {
  KTSynchronized lock(this);
  return alive_;
}

// The handle of a thread that has ended may name nothing or, reused, another thread: it is not
// touched then, and the answer is the system's for a thread that is gone. The monitor is held
// meanwhile, which keeps a thread that is alive from ending (its end takes the monitor).
double Thread::Priority() {
  KTSynchronized lock(this);
  if (!alive_) system::PosixError::Throw("pthread_getschedparam", ESRCH);
  const PThread::Priority current = PThread::get_priority(handle_);
  const int minimum = PThread::get_priority_min(current.policy);
  const int maximum = PThread::get_priority_max(current.policy);
  // Linux's ordinary policy has the one priority 0.
  if (maximum <= minimum) return 0;
  return static_cast<double>(current.priority - minimum) / (maximum - minimum);
}

void Thread::SetPriority(double priority) {
  if (!(priority >= 0 && priority <= 1)) {
    base::KTIllegalArgument::Throw("Bad priority: %f", priority);
  }
  KTSynchronized lock(this);
  if (!alive_) system::PosixError::Throw("pthread_setschedparam", ESRCH);
  PThread::Priority current = PThread::get_priority(handle_);
  const int minimum = PThread::get_priority_min(current.policy);
  const int maximum = PThread::get_priority_max(current.policy);
  current.priority = minimum + static_cast<int>((maximum - minimum) * priority);
  PThread::set_priority(handle_, current);
}

void Thread::Join(double seconds) {
  const double start = util::IKTDate::Now();
  KTSynchronized lock(this);
  while (alive_) {
    const double remaining = start + seconds - util::IKTDate::Now();
    if (!(remaining > 0)) break;
    lock.WaitFor(remaining);
  }
}

void Thread::Join() {
  KTSynchronized lock(this);
  if (IsCallingThread()) return;
  while (alive_) lock.Wait();
}

void Thread::JoinUntilThreadTerminates() {
  KTSynchronized lock(this);
  if (IsCallingThread()) return;
  while (alive_) lock.Wait();
  if (joinable_) {
    joinable_ = false;
    pthread_join(handle_, nullptr);
  }
}

void Thread::TlsFinalize() {
  {
    KTSynchronized lock(this);
    alive_ = false;
    lock.NotifyAll();
  }
  Release();
}

}  // namespace thread
}  // namespace ktfoundation
