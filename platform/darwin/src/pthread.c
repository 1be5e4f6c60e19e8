#define _GNU_SOURCE
#include <pthread.h>

#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

int pthread_main_np(void) { return gettid() == getpid(); }

int pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                       const struct timespec* interval) {
  if (interval == NULL || interval->tv_sec < 0 || interval->tv_nsec < 0 ||
      interval->tv_nsec >= 1000000000L) {
    return EINVAL;
  }
  // A relative wait must not stretch or shrink when the wall clock is set.
  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  if (interval->tv_sec >= INT64_MAX - deadline.tv_sec) {
    deadline.tv_sec = INT64_MAX;
    deadline.tv_nsec = 999999999L;
  } else {
    deadline.tv_sec += interval->tv_sec;
    deadline.tv_nsec += interval->tv_nsec;
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
  }
  return pthread_cond_clockwait(cond, mutex, CLOCK_MONOTONIC, &deadline);
}

int tav_pthread_setname_self(const char* name) {
  enum { kMaxBytes = 15 };
  char cut[kMaxBytes + 1];
  size_t length = strlen(name);
  if (length > kMaxBytes) {
    length = kMaxBytes;
    // Never end in the middle of a UTF-8 sequence: back off to the byte that starts it.
    while (length > 0 && ((unsigned char)name[length] & 0xC0) == 0x80) --length;
  }
  memcpy(cut, name, length);
  cut[length] = '\0';
  return pthread_setname_np(pthread_self(), cut);
}
