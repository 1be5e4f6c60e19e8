/*
 * Counts nested locks in a plain integer that changes only while the mutex is held.
 */
#include "foundation/thread/KTMutex.h"

#include "foundation/posix/PThread.h"

namespace ktfoundation {
namespace thread {

using posix::PThread;

KTMutex::KTMutex(int type) : count_(0), mutex_(PThread::mutex_init(type)) {}

KTMutex::~KTMutex() { pthread_mutex_destroy(&mutex_); }

KTMutex::Scope::Scope(KTMutex& mutex) : mutex_(&mutex) {
  PThread::mutex_lock(&mutex_->mutex_);
  ++mutex_->count_;
}

KTMutex::Scope::~Scope() {
  // Must precede the unlock: afterwards another holder may already be changing the count.
  --mutex_->count_;
  PThread::mutex_unlock(&mutex_->mutex_);
}

}  // namespace thread
}  // namespace ktfoundation
