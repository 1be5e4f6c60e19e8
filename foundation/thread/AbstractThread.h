// What every library thread shares: its name, its body and its thread-local map.
#pragma once

#include "foundation/base/KTRef.h"
#include "foundation/thread/IKTThread.h"
#include "foundation/thread/TLS.h"

namespace ktfoundation {
namespace thread {

class AbstractThread : public IKTThread, public TLS::Base {
 public:
  data::IKTString* Name() override;
  void SetName(data::IKTString* name) override;
  IKTRunnable* Runnable() override;
  data::IKTMutableMap* ThreadLocalMap() override;

  // "KTThread-%d" with the next value of the process-wide counter (the first is 1).
  static base::KTRef<data::IKTString> CreateName();
  // Adopts the calling thread under the name; its per-thread record owns the object.
  static IKTThread* New(data::IKTString* name);
  // Starts a thread.
  static base::KTRef<IKTThread> New(IKTRunnable* runnable, data::IKTString* name,
                                    unsigned stackSize, bool detached);
  // Adopts the main thread.
  static IKTThread* Main(data::IKTString* name);
  // Names the calling operating-system thread; nothing for null.
  static void SetThreadName(const char* name);

 protected:
  // Keeps a copy of the name (null allowed) and a reference to the runnable (null for an
  // adopted thread).
  AbstractThread(data::IKTString* name, IKTRunnable* runnable);
  // Never raises: a failure while it lets go of its parts ends the process.
  ~AbstractThread() noexcept override;

  // The body of every started thread, on that thread: records the object as the thread's own,
  // runs the runnable inside a pool of its own and logs what it lets out.
  void Run();

 private:
  data::IKTString* name_;  // guarded by the monitor
  IKTRunnable* runnable_;
  data::IKTMutableMap* map_;
};

}  // namespace thread
}  // namespace ktfoundation
