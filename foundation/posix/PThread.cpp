/*
 * Turns the result codes of pthread calls into exceptions, so that callers need not test them.
 * Most wrappers hand the result to Check, which raises for a non-zero one; the trylock and the
 * condition waits first sort out the codes that are ordinary answers. The create that takes a
 * stack size and the mutex_init that takes a type build an attribute record, fill it through the
 * setters here and pass it to the overload that accepts one. No state is kept between calls.
 */
#include "foundation/posix/PThread.h"

#include <limits.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>

#include "foundation/system/PosixError.h"

namespace ktfoundation {
namespace posix {

using system::PosixError;

namespace {

// The pthread calls return their error number instead of setting errno, so the result itself goes
// to PosixError.
void Check(const char* call, int result) {
  if (__builtin_expect(result != 0, 0)) PosixError::Throw(call, result);
}

// Destroys an attribute record on every way out.
template <typename Attributes, int (*Destroy)(Attributes*)>
class AttributesGuard {
 public:
  explicit AttributesGuard(Attributes* attributes) : attributes_(attributes) {}
  ~AttributesGuard() { Destroy(attributes_); }
  // A copy would destroy the same record twice.
  AttributesGuard(const AttributesGuard&) = delete;
  AttributesGuard& operator=(const AttributesGuard&) = delete;

 private:
  Attributes* attributes_;
};

}  // namespace

// The new thread may run before this returns, so `argument` must be ready beforehand and live as
// long as the thread uses it.
pthread_t PThread::create(StartRoutine start, void* argument, const pthread_attr_t* attributes) {
  pthread_t thread;
  Check("pthread_create", pthread_create(&thread, attributes, start, argument));
  return thread;
}

pthread_t PThread::create(StartRoutine start, void* argument, size_t stackSize, bool detached) {
  pthread_attr_t attributes = attr_init();
  // Declared only after attr_init has succeeded, so a record that was never set up is not
  // destroyed. From here on a raise in the setters or in create still releases it.
  AttributesGuard<pthread_attr_t, pthread_attr_destroy> guard(&attributes);
  attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
  if (stackSize != 0) attr_setstacksize(&attributes, stackSize);
  return create(start, argument, &attributes);
}

int PThread::get_priority_max(int policy) { return sched_get_priority_max(policy); }

int PThread::get_priority_min(int policy) { return sched_get_priority_min(policy); }

PThread::Priority PThread::get_priority(pthread_t thread) {
  int policy;
  struct sched_param parameters;
  Check("pthread_getschedparam", pthread_getschedparam(thread, &policy, &parameters));
  return Priority{policy, parameters.sched_priority};
}

void PThread::set_priority(pthread_t thread, Priority priority) {
  struct sched_param parameters = {};
  parameters.sched_priority = priority.priority;
  Check("pthread_setschedparam", pthread_setschedparam(thread, priority.policy, &parameters));
}

pthread_attr_t PThread::attr_init() {
  pthread_attr_t attributes;
  Check("pthread_attr_init", pthread_attr_init(&attributes));
  return attributes;
}

void PThread::attr_setstacksize(pthread_attr_t* attributes, size_t size) {
  // glibc refuses stacks below PTHREAD_STACK_MIN (16 KiB here), which is not a constant.
  const size_t smallest = std::max<size_t>(8192, PTHREAD_STACK_MIN);
  // With a PTHREAD_STACK_MIN of 16384, a request for 4096 bytes becomes 16384 and one for 65536
  // stays as it is.
  Check("pthread_attr_setstacksize",
        pthread_attr_setstacksize(attributes, std::max(size, smallest)));
}

void PThread::attr_setdetachstate(pthread_attr_t* attributes, int state) {
  Check("pthread_attr_setdetachstate", pthread_attr_setdetachstate(attributes, state));
}

pthread_key_t PThread::key_create(void (*destructor)(void*)) {
  pthread_key_t key;
  Check("pthread_key_create", pthread_key_create(&key, destructor));
  return key;
}

void PThread::setspecific(pthread_key_t key, const void* value) {
  Check("pthread_setspecific", pthread_setspecific(key, value));
}

pthread_mutex_t PThread::mutex_init(const pthread_mutexattr_t* attributes) {
  pthread_mutex_t mutex;
  Check("pthread_mutex_init", pthread_mutex_init(&mutex, attributes));
  return mutex;
}

pthread_mutex_t PThread::mutex_init(int type) {
  pthread_mutexattr_t attributes = pthread_mutexattr_init();
  AttributesGuard<pthread_mutexattr_t, pthread_mutexattr_destroy> guard(&attributes);
  mutexattr_settype(&attributes, type);
  return mutex_init(&attributes);
}

// A second lock by the holder depends on the type: a recursive mutex counts it, an error-checking
// one raises EDEADLK, a normal one waits forever.
void PThread::mutex_lock(pthread_mutex_t* mutex) {
  Check("pthread_mutex_lock", pthread_mutex_lock(mutex));
}

bool PThread::mutex_trylock(pthread_mutex_t* mutex) {
  const int result = pthread_mutex_trylock(mutex);
  if (result == 0) return true;
  if (result == EBUSY) return false;
  PosixError::Throw(result, "pthread_mutex_trylock");
}

void PThread::mutex_unlock(pthread_mutex_t* mutex) {
  Check("pthread_mutex_unlock", pthread_mutex_unlock(mutex));
}

// Inside the class this name hides the system's function, hence the :: on the call in the body.
pthread_mutexattr_t PThread::pthread_mutexattr_init() {
  pthread_mutexattr_t attributes;
  ::pthread_mutexattr_init(&attributes);
  return attributes;
}

void PThread::mutexattr_settype(pthread_mutexattr_t* attributes, int type) {
  Check("pthread_mutexattr_settype", pthread_mutexattr_settype(attributes, type));
}

// A wait can end with nothing signalled, so callers test their condition again in a loop; the
// mutex is held again by then.
void PThread::cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex) {
  const int result = pthread_cond_wait(cond, mutex);
  if (result != 0 && result != EINTR) PosixError::Throw(result, "pthread_cond_wait");
}

namespace {
// Both timed waits end here, so a failure of either one names pthread_cond_timedwait. True covers
// a spurious wake-up too, so the caller still has to test its condition.
bool TimedWaitResult(int result) {
  if (result == 0) return true;
  if (result == ETIMEDOUT) return false;
  PosixError::Throw(result, "pthread_cond_timedwait");
}
}  // namespace

bool PThread::cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                             const struct timespec* deadline) {
  return TimedWaitResult(pthread_cond_timedwait(cond, mutex, deadline));
}

bool PThread::cond_timedwait_relative(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                      const struct timespec* interval) {
  return TimedWaitResult(pthread_cond_timedwait_relative_np(cond, mutex, interval));
}

}  // namespace posix
}  // namespace ktfoundation
