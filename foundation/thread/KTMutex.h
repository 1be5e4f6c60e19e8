// A pthread mutex with a count of nested locks and a scoped locker.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace ktfoundation {
namespace thread {

class KTMutex {
 public:
  // Holds the mutex for the length of a scope. Locking raises what the lock raises (an
  // error-checking mutex taken again by its holder: EDEADLK); a failing unlock ends the process.
  class Scope {
   public:
    explicit Scope(KTMutex& mutex);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    KTMutex* mutex_;
  };

  // PTHREAD_MUTEX_NORMAL, PTHREAD_MUTEX_ERRORCHECK or PTHREAD_MUTEX_RECURSIVE. Needs nothing else
  // of the library, so a mutex in static storage works from any static initialiser.
  explicit KTMutex(int type);
  ~KTMutex();
  KTMutex(const KTMutex&) = delete;
  KTMutex& operator=(const KTMutex&) = delete;

  // The number of Scopes the holder has open; only the holder may ask.
  int32_t Count() const { return count_; }

 private:
  int32_t count_;
  pthread_mutex_t mutex_;
};

}  // namespace thread
}  // namespace ktfoundation
