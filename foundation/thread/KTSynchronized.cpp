/*
 * Enters an address's registry record on construction, forwards waits and notifications to that
 * record's Monitor_os, and leaves the record on destruction. Entering, waiting and notifying run
 * inside KTProtector::Guard, each with its own signature text. The monitor pointer stays null for
 * a null address, so the other members test it first.
 */
#include "foundation/thread/KTSynchronized.h"

#include "foundation/impl/KTProtector.h"
#include "foundation/thread/IKTMonitor.h"

namespace ktfoundation {
namespace thread {

using impl::KTProtector;

KTSynchronized::KTSynchronized(const void* address) : monitor_(nullptr) {
  KTProtector::Guard(
      "static ktfoundation::thread::IKTMonitor *ktfoundation::thread::IKTMonitor::Enter(const "
      "void *)",
      [this, address] { monitor_ = IKTMonitor::Enter(address); });
}

KTSynchronized::~KTSynchronized() {
  // Each scope pairs one Enter with one Dispose, so an inner scope on the same address leaves the
  // outer one's hold in place.
  if (monitor_ != nullptr) monitor_->Dispose();
}

void KTSynchronized::Wait() {
  if (monitor_ == nullptr) return;
  // A pthread condition may wake without a notification, so callers retest their state in a loop,
  // as Thread::Join does.
  KTProtector::Guard("void ktfoundation::thread::KTSynchronized::Wait()",
                     [this] { monitor_->Monitor().Wait(); });
}

void KTSynchronized::WaitFor(kt_time_interval_t seconds) {
  if (monitor_ == nullptr) return;
  KTProtector::Guard("void ktfoundation::thread::KTSynchronized::WaitFor(kt_time_interval_t)",
                     [this, seconds] { monitor_->Monitor().WaitFor(seconds); });
}

void KTSynchronized::WaitUntil(kt_absolute_time_t time) {
  if (monitor_ == nullptr) return;
  KTProtector::Guard("void ktfoundation::thread::KTSynchronized::WaitUntil(kt_absolute_time_t)",
                     [this, time] { monitor_->Monitor().WaitUntil(time); });
}

void KTSynchronized::Notify() {
  if (monitor_ == nullptr) return;
  KTProtector::Guard("void ktfoundation::thread::KTSynchronized::Notify()",
                     [this] { monitor_->Monitor().Notify(); });
}

void KTSynchronized::NotifyAll() {
  if (monitor_ == nullptr) return;
  KTProtector::Guard("void ktfoundation::thread::KTSynchronized::NotifyAll()",
                     [this] { monitor_->Monitor().NotifyAll(); });
}

}  // namespace thread
}  // namespace ktfoundation
