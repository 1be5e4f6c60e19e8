// Darwin's atomic additions and spin lock, over the compiler's atomic builtins.
#pragma once

#include <sched.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Adds amount to *value with a full barrier and answers the new value.
static inline int32_t OSAtomicAdd32Barrier(int32_t amount, volatile int32_t* value) {
  return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST);
}

static inline int32_t OSAtomicAdd32(int32_t amount, volatile int32_t* value) {
  return __atomic_add_fetch(value, amount, __ATOMIC_RELAXED);
}

static inline int64_t OSAtomicAdd64Barrier(int64_t amount, volatile int64_t* value) {
  return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST);
}

static inline bool OSAtomicCompareAndSwap32Barrier(int32_t oldValue, int32_t newValue,
                                                   volatile int32_t* value) {
  return __atomic_compare_exchange_n(value, &oldValue, newValue, false, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST);
}

// A plain 32-bit word, so that a lock in static storage is constant-initialised.
typedef int32_t OSSpinLock;
#define OS_SPINLOCK_INIT 0

static inline bool OSSpinLockTry(volatile OSSpinLock* lock) {
  return __atomic_exchange_n(lock, 1, __ATOMIC_ACQUIRE) == 0;
}

static inline void OSSpinLockLock(volatile OSSpinLock* lock) {
  for (unsigned spins = 0; !OSSpinLockTry(lock); ++spins) {
    // Wait on a plain load so the cache line is not bounced; give the core away now and
    // then, since the holder may have been preempted.
    while (__atomic_load_n(lock, __ATOMIC_RELAXED) != 0) {
      if (++spins % 64 == 0) {
        sched_yield();
      } else {
        __builtin_ia32_pause();
      }
    }
  }
}

static inline void OSSpinLockUnlock(volatile OSSpinLock* lock) {
  __atomic_store_n(lock, 0, __ATOMIC_RELEASE);
}

#ifdef __cplusplus
}
#endif
