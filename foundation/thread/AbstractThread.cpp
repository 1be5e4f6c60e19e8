/*
 * Keeps the name, body and local map of a thread and runs that body. Run first enters the object
 * in the thread's TLS record, then opens a pool, names the operating-system thread and calls the
 * runnable. Library and standard exceptions are logged and end there, while a thread exit or an
 * unknown exception travels on once the pool is gone. The name can be changed from other threads
 * and is locked; the map is not.
 */
#include "foundation/thread/AbstractThread.h"

#include <libkern/OSAtomic.h>
#include <pthread.h>

#include <exception>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/IKTException.h"
#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/impl/thread_end.h"
#include "foundation/thread/IKTRunnable.h"
#include "foundation/thread/KTSynchronized.h"
#include "foundation/thread/Thread.h"
#include "foundation/util/IKTLog.h"
#include "foundation/util/KTLog.h"

namespace ktfoundation {
namespace thread {

using base::KTRef;
using data::IKTString;
using util::KTLog;

AbstractThread::AbstractThread(IKTString* name, IKTRunnable* runnable)
    : name_(name != nullptr ? name->Copy().Detach() : nullptr),
      runnable_(IKTType::Retain(runnable)),
      map_(nullptr) {}

AbstractThread::~AbstractThread() noexcept {
  impl::KTProtector::Guard("ktfoundation::thread::AbstractThread::~AbstractThread()", [this] {
    IKTType::Release(map_);
    IKTType::Release(runnable_);
    IKTType::Release(name_);
  });
}

IKTString* AbstractThread::Name() {
  KTSynchronized lock(this);
  // The caller gets its own reference in the current pool, so a SetName on another thread cannot
  // take the string away.
  return name_ != nullptr ? name_->Copy().AutoRelease() : nullptr;
}

void AbstractThread::SetName(IKTString* name) {
  base::KTAssert::CheckNotNull(name);
  // This changes only the stored name: Run passes the name to the system once, at the start of the
  // thread.
  KTRef<IKTString> copy = name->Copy();
  KTSynchronized lock(this);
  // Whoever read the old name a moment ago may still be using it.
  IKTType::AutoRelease(name_);
  name_ = copy.Detach();
}

IKTRunnable* AbstractThread::Runnable() { return runnable_; }

data::IKTMutableMap* AbstractThread::ThreadLocalMap() {
  // Created at the first request and without a lock, so only the thread it belongs to may ask; two
  // threads at once could each create a map.
  if (map_ == nullptr) map_ = data::IKTMutableMap::Create(0).Detach();
  return map_;
}

KTRef<IKTString> AbstractThread::CreateName() {
  static int32_t count = 0;
  return IKTString::CreateWithFormat("KTThread-%d", OSAtomicAdd32Barrier(1, &count));
}

IKTThread* AbstractThread::New(IKTString* name) { return new Thread(name); }

KTRef<IKTThread> AbstractThread::New(IKTRunnable* runnable, IKTString* name, unsigned stackSize,
                                     bool detached) {
  return KTRef<IKTThread>::Adopt(new Thread(runnable, name, stackSize, detached));
}

IKTThread* AbstractThread::Main(IKTString* name) { return New(name); }

void AbstractThread::SetThreadName(const char* name) {
  if (name != nullptr) pthread_setname_np(name);
}

void AbstractThread::Run() {
  TLS::Get()->threadEntry = this;
  base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
  try {
    // Name() leaves its result in the current pool, which is why the pool is created before this.
    IKTString* name = Name();
    SetThreadName(name != nullptr ? name->UTF8String() : nullptr);
    runnable_->Run();
    // Emptied while the pool is still there and inside the try, so that an exception raised by
    // letting go of the entries is logged too. When the runnable throws, this is skipped and the
    // entries stay until the map itself is released.
    if (map_ != nullptr) map_->Clear();
  } catch (const base::IKTException& e) {
    KTLog::Error("IKTException in thread \"%@\"", Name());
    e.Log(util::IKTLog::kError);
  } catch (const std::exception& e) {
    KTLog::Error("std::exception in thread \"%@\": %s", Name(), e.what());
  } catch (...) {
    // pthread_exit or a cancellation: the thread ends, and so must the unwinding.
    impl::RethrowThreadEnd([pool] { pool->Dispose(); });
    // Logged before the pool goes, since Name() needs a pool for its result.
    KTLog::Fatal("Unknown uncaught exception in thread \"%@\"", Name());
    pool->Dispose();
    throw;
  }
  impl::KTProtector::Guard("void ktfoundation::thread::AbstractThread::Run()",
                           [pool] { pool->Dispose(); });
}

}  // namespace thread
}  // namespace ktfoundation
