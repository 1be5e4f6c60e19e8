// The process-wide registry of monitors: one record per address in use.
#pragma once

#include <libkern/OSAtomic.h>

#include <cstdint>

#include "foundation/thread/Monitor_os.h"

namespace ktfoundation {
namespace thread {

// A record is free (no owner) or stands for one address for as long as somebody holds or waits
// on it. Records are reused in list order and never freed: a detached thread may still be
// leaving one while the process exits.
class IKTMonitor {
 public:
  // Null for a null address; else the address's record, entered (blocks until the calling
  // thread owns it; its owner enters again at once).
  static IKTMonitor* Enter(const void* address);
  // Leaves the record; the last user frees it for any other address.
  void Dispose();

  // The address's record with one more user (a free or new one when the address has none).
  static IKTMonitor* Find(const void* address);

  Monitor_os& Monitor() { return monitor_; }
  // The registry as it stands; read these under gLock.
  IKTMonitor* Next() const { return next_; }
  const void* Owner() const { return owner_; }
  int32_t UserCount() const { return userCount_; }

  // The list and the lock that guards it, the owners and the user counts. Both are constant
  // initialised, so monitors work from any static initialiser.
  static IKTMonitor* gHead;
  static OSSpinLock gLock;

  IKTMonitor(const IKTMonitor&) = delete;
  IKTMonitor& operator=(const IKTMonitor&) = delete;

 private:
  IKTMonitor();
  // Under gLock: the first five records when the list is empty.
  static void LazyInitialize();
  static IKTMonitor* Push();

  IKTMonitor* next_;
  const void* owner_;
  int32_t userCount_;
  Monitor_os monitor_;
};

}  // namespace thread
}  // namespace ktfoundation
