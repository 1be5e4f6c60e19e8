/*
 * Starts threads and finds the calling thread's object. Both Spawn overloads end in
 * AbstractThread::New, while Self looks in the per-thread record first and creates an object only
 * when there is no thread entry.
 */
#include "foundation/thread/IKTThread.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/posix/Posix.h"
#include "foundation/thread/AbstractThread.h"
#include "foundation/thread/TLS.h"

namespace ktfoundation {
namespace thread {

using base::KTAssert;

IKTThread* IKTThread::Spawn(IKTRunnable* runnable) {
  KTAssert::CheckNotNull(runnable);
  return Spawn(runnable, AbstractThread::CreateName().Get(), 0, true);
}

IKTThread* IKTThread::Spawn(IKTRunnable* runnable, data::IKTString* name, unsigned stackSize,
                            bool detached) {
  KTAssert::CheckNotNull(runnable);
  KTAssert::CheckNotNull(name);
  return AbstractThread::New(runnable, name, stackSize, detached).AutoRelease();
}

IKTThread* IKTThread::Self() {
  TLS* record = TLS::Get();
  // The adopting Thread constructor stores itself in this entry, which is what later calls find.
  // The unchecked downcast relies on the entry holding nothing but an AbstractThread.
  if (record->threadEntry != nullptr) return static_cast<AbstractThread*>(record->threadEntry);
  if (IsMain()) return AbstractThread::Main(KTSTR("Main"));
  return AbstractThread::New(AbstractThread::CreateName().Get());
}

bool IKTThread::IsMain() { return pthread_main_np() != 0; }

void IKTThread::Sleep(double seconds) {
  struct timespec remaining = posix::Posix::TimeSpec(seconds);
  // On EINTR nanosleep writes the unslept time back into its argument: 5 seconds interrupted after
  // 2 resume with 3. Any other error ends the sleep.
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
  }
}

}  // namespace thread
}  // namespace ktfoundation
