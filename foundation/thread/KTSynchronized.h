// A scoped, re-entrant monitor on any address.
#pragma once

#include "foundation/thread/kt_time.h"

namespace ktfoundation {
namespace thread {

class IKTMonitor;

// Holds the monitor of an address for the length of a scope. Built on a null address, every
// operation does nothing. A failure inside the monitor ends the process (it never leaves a
// half-held monitor behind).
class KTSynchronized {
 public:
  // Blocks until the calling thread owns the address's monitor; its owner enters again at once.
  explicit KTSynchronized(const void* address);
  ~KTSynchronized();
  KTSynchronized(const KTSynchronized&) = delete;
  KTSynchronized& operator=(const KTSynchronized&) = delete;

  // Each gives up the monitor entirely while it waits for a notification and then takes it back
  // at the same nesting depth; WaitFor and WaitUntil also return when their time has passed, with
  // no indication which happened.
  void Wait();
  void WaitFor(kt_time_interval_t seconds);
  void WaitUntil(kt_absolute_time_t time);
  // Wakes one waiter / every waiter.
  void Notify();
  void NotifyAll();

 private:
  IKTMonitor* monitor_;
};

}  // namespace thread
}  // namespace ktfoundation
