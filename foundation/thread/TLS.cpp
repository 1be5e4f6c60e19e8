#include "foundation/thread/TLS.h"

#include <pthread.h>

#include <cstdlib>

#include "foundation/base/KTOutOfMemory.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace thread {

namespace {

pthread_key_t RecordKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made;
    const int result = pthread_key_create(&made, DestroyTLS);
    if (result != 0) system::PosixError::Throw("pthread_key_create", result);
    return made;
  }();
  return key;
}

// A finaliser that raises ends the process.
void Finalize(TLS::Base* entry) noexcept {
  impl::KTProtector::Guard("void ktfoundation::thread::DestroyTLS(void *)",
                           [entry] { entry->TlsFinalize(); });
}

}  // namespace

TLS* TLS::Get() {
  const pthread_key_t key = RecordKey();
  TLS* record = static_cast<TLS*>(pthread_getspecific(key));
  if (record == nullptr) {
    void* memory = calloc(1, sizeof(TLS));
    if (memory == nullptr) base::KTOutOfMemory::Throw();
    record = new (memory) TLS();
    const int result = pthread_setspecific(key, record);
    if (result != 0) {
      free(memory);
      system::PosixError::Throw("pthread_setspecific", result);
    }
  }
  return record;
}

void TLS::Destroy() {}

void DestroyTLS(void* value) {
  TLS* record = static_cast<TLS*>(value);
  const pthread_key_t key = RecordKey();
  // Finalisers that ask for the record find this one instead of making a new one.
  pthread_setspecific(key, record);
  if (record->threadEntry != nullptr) {
    Finalize(record->threadEntry);
    record->threadEntry = nullptr;
  }
  if (record->poolEntry != nullptr) Finalize(record->poolEntry);
  free(record);
  pthread_setspecific(key, nullptr);
}

}  // namespace thread
}  // namespace ktfoundation
