#include "foundation/thread/TLS.h"

#include <pthread.h>

#include <cstdlib>

#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/posix/PThread.h"

namespace ktfoundation {
namespace thread {

namespace {

pthread_key_t RecordKey() {
  static const pthread_key_t key = posix::PThread::key_create(DestroyTLS);
  return key;
}

// The record the key holds for the calling thread, kept where a plain thread-local read finds it:
// every autorelease asks for it.
thread_local TLS* tRecord = nullptr;

// A finaliser that raises ends the process.
void Finalize(TLS::Base* entry) noexcept {
  impl::KTProtector::Guard("void ktfoundation::thread::DestroyTLS(void *)",
                           [entry] { entry->TlsFinalize(); });
}

}  // namespace

TLS* TLS::Get() {
  if (__builtin_expect(tRecord != nullptr, 1)) return tRecord;
  const pthread_key_t key = RecordKey();
  TLS* record = static_cast<TLS*>(pthread_getspecific(key));
  if (record == nullptr) {
    void* memory = base::KTMalloc::TryZeroed(sizeof(TLS));
    if (memory == nullptr) base::KTOutOfMemory::Throw();
    record = new (memory) TLS();
    try {
      posix::PThread::setspecific(key, record);
    } catch (...) {
      free(memory);
      throw;
    }
  }
  tRecord = record;
  return record;
}

void TLS::Destroy() {}

void DestroyTLS(void* value) {
  TLS* record = static_cast<TLS*>(value);
  const pthread_key_t key = RecordKey();
  // Finalisers that ask for the record find this one instead of making a new one.
  pthread_setspecific(key, record);
  tRecord = record;
  if (record->threadEntry != nullptr) {
    Finalize(record->threadEntry);
    record->threadEntry = nullptr;
  }
  if (record->poolEntry != nullptr) Finalize(record->poolEntry);
  // A destructor that ran while the pools drained may have asked for its thread, which adopted a
  // thread object anew: it ends with the thread too, or it would stay alive for ever.
  if (record->threadEntry != nullptr) {
    Finalize(record->threadEntry);
    record->threadEntry = nullptr;
  }
  free(record);
  tRecord = nullptr;
  pthread_setspecific(key, nullptr);
}

}  // namespace thread
}  // namespace ktfoundation
