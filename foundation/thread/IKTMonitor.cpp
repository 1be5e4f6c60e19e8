/*
 * Gives any address a monitor by binding it to a record from one global list. Enter finds or binds
 * the record and then blocks on its lock; Dispose takes the user off the count and unlocks. The
 * spin lock gLock guards the list, owners and counts, but is not held while a thread waits.
 */
#include "foundation/thread/IKTMonitor.h"

#include "foundation/thread/KTSpinLock.h"

namespace ktfoundation {
namespace thread {

IKTMonitor* IKTMonitor::gHead = nullptr;
OSSpinLock IKTMonitor::gLock = OS_SPINLOCK_INIT;

namespace {
constexpr int kInitialRecords = 5;
}  // namespace

IKTMonitor::IKTMonitor() : next_(nullptr), owner_(nullptr), userCount_(0) {}

IKTMonitor* IKTMonitor::Enter(const void* address) {
  if (address == nullptr) return nullptr;
  IKTMonitor* record = Find(address);
  // Blocks outside the spin lock: a queued thread is a user, so the record stays bound.
  record->monitor_.Aquire();
  return record;
}

void IKTMonitor::Dispose() {
  {
    KTSpinLock::Scope lock(gLock);
    // The last user unbinds the record before unlocking it. A thread that binds it to another
    // address in between merely waits in Enter until the release below.
    if (userCount_-- == 1) owner_ = nullptr;
  }
  monitor_.Release();
}

IKTMonitor* IKTMonitor::Push() {
  IKTMonitor* record = new IKTMonitor;
  record->next_ = gHead;
  gHead = record;
  return record;
}

void IKTMonitor::LazyInitialize() {
  if (gHead != nullptr) return;
  for (int i = 0; i < kInitialRecords; ++i) Push();
}

IKTMonitor* IKTMonitor::Find(const void* address) {
  KTSpinLock::Scope lock(gLock);
  LazyInitialize();
  IKTMonitor* free = nullptr;
  for (IKTMonitor* record = gHead; record != nullptr; record = record->next_) {
    if (record->owner_ == address) {
      ++record->userCount_;
      return record;
    }
    // The search goes on after a free record is found, because the address may be bound further
    // down; a second record for it would let two threads in at once.
    if (free == nullptr && record->owner_ == nullptr) free = record;
  }
  IKTMonitor* record = free != nullptr ? free : Push();
  record->owner_ = address;
  ++record->userCount_;
  return record;
}

}  // namespace thread
}  // namespace ktfoundation
