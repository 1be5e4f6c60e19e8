// The thread object of a started or adopted operating-system thread.
#pragma once

#include <pthread.h>

#include "foundation/thread/AbstractThread.h"

namespace ktfoundation {
namespace thread {

class Thread : public AbstractThread {
 public:
  // Starts the runnable on a new thread; the object keeps a reference to itself until that
  // thread has ended.
  Thread(IKTRunnable* runnable, data::IKTString* name, unsigned stackSize, bool detached);
  // Adopts the calling thread: its per-thread record holds the creation reference.
  explicit Thread(data::IKTString* name);

  bool IsAlive() override;
  double Priority() override;
  void SetPriority(double priority) override;
  void Join(double seconds) override;
  void Join() override;
  void JoinUntilThreadTerminates() override;

  // Thread exit: not alive any more, waiters woken, the self-reference (or the record's) dropped.
  void TlsFinalize() override;

  // The start routine of every started thread.
  static void* ThreadProc(void* argument);

 protected:
  // A joinable thread that was never joined is detached, so that its resources go with it.
  ~Thread() override;

 private:
  bool IsCallingThread() const;

  bool alive_;        // guarded by the monitor
  pthread_t handle_;  // published under the monitor before the thread can look
  bool joinable_;     // created joinable and not joined yet; guarded by the monitor
};

}  // namespace thread
}  // namespace ktfoundation
