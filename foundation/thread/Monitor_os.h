// The operating-system monitor behind every KTSynchronized address.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace ktfoundation {
namespace thread {

// An error-checking mutex made re-entrant by an entry count, and a condition. Only the owning
// thread touches the entry count.
class Monitor_os {
 public:
  Monitor_os();
  Monitor_os(const Monitor_os&) = delete;
  Monitor_os& operator=(const Monitor_os&) = delete;

  // Blocks until the calling thread owns the monitor; the owner enters again at once.
  void Aquire();
  // Leaves one entry; the last one unlocks.
  void Release();
  // Each releases every entry while it waits and restores them afterwards, also when the wait
  // raises.
  void Wait();
  // An interval of 0 or less (or NaN) returns at once; a very long one is clamped.
  void WaitFor(double seconds);
  // A time not after the epoch (or NaN) returns at once; a very late one is clamped.
  void WaitUntil(double time);
  void Notify();
  void NotifyAll();

  // The owner's nesting depth; 0 when nobody owns it. Meaningful to the owner only.
  int32_t EntryCount() const { return entryCount_; }

 private:
  class WaitScope;

  int32_t entryCount_;
  pthread_mutex_t mutex_;
  pthread_cond_t condition_;
};

}  // namespace thread
}  // namespace ktfoundation
