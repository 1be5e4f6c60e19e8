// Thin wrappers of the pthread calls; a failed call raises through PosixError.
#pragma once

#include <pthread.h>
#include <time.h>

#include <cstddef>
#include <cstdint>

namespace ktfoundation {
namespace posix {

// Unless said otherwise a wrapper raises PosixError "%s() failed <%d: %s>" with the pthread
// function's name and its non-zero result.
class PThread {
 public:
  // A scheduling policy and a priority within it.
  struct Priority {
    int32_t policy;
    int32_t priority;
  };
  typedef void* (*StartRoutine)(void*);

  static pthread_t create(StartRoutine start, void* argument, const pthread_attr_t* attributes);
  // Detached or joinable; a stack size of 0 keeps the system's default.
  static pthread_t create(StartRoutine start, void* argument, size_t stackSize, bool detached);

  // Unchecked.
  static int get_priority_max(int policy);
  static int get_priority_min(int policy);
  static Priority get_priority(pthread_t thread);
  static void set_priority(pthread_t thread, Priority priority);

  static pthread_attr_t attr_init();
  // Raised to the smallest stack the system takes (PTHREAD_STACK_MIN, never below 8192 bytes).
  static void attr_setstacksize(pthread_attr_t* attributes, size_t size);
  static void attr_setdetachstate(pthread_attr_t* attributes, int state);

  static pthread_key_t key_create(void (*destructor)(void*));
  static void setspecific(pthread_key_t key, const void* value);

  static pthread_mutex_t mutex_init(const pthread_mutexattr_t* attributes);
  // PTHREAD_MUTEX_NORMAL, PTHREAD_MUTEX_ERRORCHECK or PTHREAD_MUTEX_RECURSIVE.
  static pthread_mutex_t mutex_init(int type);
  static void mutex_lock(pthread_mutex_t* mutex);
  // False when another thread holds the mutex (EBUSY); any other failure raises
  // "pthread_mutex_trylock <%d: %s>".
  static bool mutex_trylock(pthread_mutex_t* mutex);
  static void mutex_unlock(pthread_mutex_t* mutex);
  // Unchecked.
  static pthread_mutexattr_t pthread_mutexattr_init();
  static void mutexattr_settype(pthread_mutexattr_t* attributes, int type);

  // Also returns when interrupted by a signal; any other failure raises
  // "pthread_cond_wait <%d: %s>".
  static void cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex);
  // Until the absolute deadline (the realtime clock): true when signalled, false when it passed;
  // any other failure raises "pthread_cond_timedwait <%d: %s>".
  static bool cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                             const struct timespec* deadline);
  // The same for an interval from now, measured on the monotonic clock.
  static bool cond_timedwait_relative(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                      const struct timespec* interval);
};

}  // namespace posix
}  // namespace ktfoundation
