// Darwin's pthread extensions over the system's <pthread.h>.
#pragma once

#include_next <pthread.h>

#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

// 1 on the process's main thread, 0 on every other.
int pthread_main_np(void);

// Waits at most `interval` (relative, measured on the monotonic clock) for the condition.
// Answers 0 when signalled, ETIMEDOUT when the interval passed, EINVAL for an interval with a
// negative part or 10^9 or more nanoseconds.
int pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                       const struct timespec* interval);

// Names the calling thread; the body of the one-argument pthread_setname_np below.
int tav_pthread_setname_self(const char* name);

#ifdef __cplusplus
}

// Darwin's form names only the calling thread. Linux keeps at most 15 bytes of a thread name:
// a longer name is cut to 15 bytes, back to the start of a UTF-8 sequence, instead of refused.
inline int pthread_setname_np(const char* name) { return tav_pthread_setname_self(name); }
#endif
