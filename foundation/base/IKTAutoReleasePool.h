// Per-thread, nested pools that own the references the short-named factories hand out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/IKTBase.h"

namespace ktfoundation {
class IKTType;
namespace base {

class IKTAllocator;

// A pool belongs to the thread that created it. Dispose closes it and releases what it holds; a
// thread's first (root) pool is kept for reuse by the next Create.
class IKTAutoReleasePool {
 public:
  class IVisitor : public IKTBase {
   public:
    // True to go on, false to stop.
    virtual bool Accept(IKTType* object) = 0;
  };

  // A pool open for the length of a scope and disposed on every way out of it. Usable as a
  // member of anything: a destructor that raises while a root pool of the scope drains ends the
  // process (a nested pool never lets one out).
  class Scope {
   public:
    Scope() : pool_(Create()) {}
    ~Scope() { pool_->Dispose(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    IKTAutoReleasePool* pool_;
  };

  virtual ~IKTAutoReleasePool();
  virtual void Dispose() = 0;

  // Opens a pool on the calling thread; the caller disposes it on every way out.
  static IKTAutoReleasePool* Create();
  // A block from the allocator that lives until the current pool drains. KTNullPtr for a null
  // allocator.
  static void* TempMemory(size_t size, IKTAllocator* allocator);
  // 0 without an open pool, else the number of pools from the current one to the root.
  static int32_t Level();
  // The number of objects in the current open pool.
  static int32_t Count();
  // The current open pool's own objects, newest block first, in order of adding within a block.
  static void Traverse(IVisitor& visitor);
  static bool Contains(IKTType* object);
  // The current open pool and its objects through KTLog::Debug.
  static void Dump();

 protected:
  IKTAutoReleasePool() = default;
  IKTAutoReleasePool(const IKTAutoReleasePool&) = delete;
  IKTAutoReleasePool& operator=(const IKTAutoReleasePool&) = delete;
};

}  // namespace base
}  // namespace ktfoundation
