// The library's thread.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTMutableMap;
class IKTString;
}  // namespace data
namespace thread {

class IKTRunnable;

// A named operating-system thread with its body. A started thread keeps itself alive until it
// has ended; every thread that uses the library, started by it or not, has one (see Self). The
// name, the alive state and the waits are guarded by the object's monitor (KTSynchronized on
// its address).
class IKTThread : public IKTType {
 public:
  // An autoreleased copy of the name; null when there is none.
  virtual data::IKTString* Name() = 0;
  // Keeps a copy; KTNullPtr for null. The operating-system thread keeps its name.
  virtual void SetName(data::IKTString* name) = 0;
  virtual bool IsAlive() = 0;
  // The scheduling priority within its policy's range, scaled to 0..1 (0 for a policy whose
  // range is a single value).
  virtual double Priority() = 0;
  // KTIllegalArgument "Bad priority: %f" outside 0..1.
  virtual void SetPriority(double priority) = 0;
  // Waits at most that long for the thread to end.
  virtual void Join(double seconds) = 0;
  // Waits for the thread to end; at once when called on the thread itself.
  virtual void Join() = 0;
  // As Join(), then also waits until a thread created joinable has terminated (it is joined
  // once; detached and adopted threads are never joined).
  virtual void JoinUntilThreadTerminates() = 0;
  // The body, not retained; null for a thread that was not started by the library.
  virtual IKTRunnable* Runnable() = 0;
  // The thread's own map, made empty on the first call and cleared when the body has run. Not
  // synchronised: meant for the thread itself.
  virtual data::IKTMutableMap* ThreadLocalMap() = 0;

  // A detached thread with the system's stack size, named "KTThread-%d" from the process-wide
  // counter. KTNullPtr for a null runnable.
  static IKTThread* Spawn(IKTRunnable* runnable);
  // Starts the runnable at once on a new thread, autoreleased; a stack size of 0 keeps the
  // system's default. KTNullPtr for a null runnable or name.
  static IKTThread* Spawn(IKTRunnable* runnable, data::IKTString* name, unsigned stackSize,
                          bool detached);
  // The calling thread's object, made on the first call for a thread the library did not start
  // ("Main" on the main thread, else "KTThread-%d"). Owned by the thread: not autoreleased.
  static IKTThread* Self();
  static bool IsMain();
  // Sleeps the calling thread; a signal does not cut the sleep short.
  static void Sleep(double seconds);

 protected:
  IKTThread() {}
};

}  // namespace thread
}  // namespace ktfoundation
