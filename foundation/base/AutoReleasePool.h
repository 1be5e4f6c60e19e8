// The autorelease pool: blocks of 127 object slots, the first inside the pool.
#pragma once

#include <cstdint>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/thread/TLS.h"

namespace ktfoundation {
namespace base {

class AutoReleasePool : public IKTAutoReleasePool, public thread::TLS::Base {
 public:
  static constexpr int kSlotsPerBlock = 127;

  // Nested pools are deleted (which drains them); the root pool is drained and kept closed.
  void Dispose() override;
  // Thread exit: deletes the thread's current pool and every pool around it, innermost first.
  void TlsFinalize() override;

  // The step behind IKTType::AutoRelease: into the thread's current pool; released at once while
  // that pool drains; not taken over at all on a thread without a pool.
  static void Add(IKTType* object);

  // The thread's current pool: the innermost open one, or the closed root kept for reuse.
  static AutoReleasePool* Current();

  uint32_t ObjectCount() const { return count_; }
  bool IsOpen() const { return open_; }
  AutoReleasePool* Parent() const { return parent_; }

 private:
  friend class IKTAutoReleasePool;
  struct Block {
    Block* next;
    IKTType* slots[kSlotsPerBlock];
  };

  // From the library's heap, so that a pool that cannot be had raises KTOutOfMemory too.
  static void* operator new(size_t size);
  static void operator delete(void* memory) noexcept;

  explicit AutoReleasePool(AutoReleasePool* parent);
  ~AutoReleasePool() override;

  void Put(IKTType* object);
  // Releases everything (inner pools first) and resets; the first exception a destructor raised
  // is rethrown after every object was released.
  void Drain();
  // Newest block first; within a block in the order of adding; stops when visit answers false.
  template <typename Visit>
  void ForEach(Visit visit) const {
    uint16_t fill = fill_;
    for (const Block* block = current_; block != nullptr; block = block->next) {
      for (uint16_t i = 0; i < fill; ++i) {
        if (!visit(block->slots[i])) return;
      }
      fill = kSlotsPerBlock;
    }
  }

  uint32_t count_;
  uint16_t fill_;
  bool open_;
  Block* current_;
  AutoReleasePool* parent_;
  Block first_;
};

}  // namespace base
}  // namespace ktfoundation
