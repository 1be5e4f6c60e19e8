#include "foundation/base/AutoReleasePool.h"

#include <cstdlib>
#include <exception>

#include "foundation/base/IKTType.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/impl/KTProtector.h"

namespace ktfoundation {
namespace base {

static_assert(sizeof(void*) * (1 + AutoReleasePool::kSlotsPerBlock) == 1024,
              "a block is a link and 127 slots: 1024 bytes");

void* AutoReleasePool::operator new(size_t size) {
  void* memory = KTMalloc::TryAllocate(size);
  if (memory == nullptr) KTOutOfMemory::Throw();
  return memory;
}

void AutoReleasePool::operator delete(void* memory) noexcept { free(memory); }

AutoReleasePool::AutoReleasePool(AutoReleasePool* parent)
    : count_(0), fill_(0), open_(true), current_(&first_), parent_(parent) {
  first_.next = nullptr;
}

AutoReleasePool::~AutoReleasePool() {
  // A nested pool lets nothing out: a destructor that raises while it drains ends the process.
  impl::KTProtector::Guard("ktfoundation::base::AutoReleasePool::~AutoReleasePool()",
                           [this] { Drain(); });
  thread::TLS::Get()->poolEntry = parent_;
}

AutoReleasePool* AutoReleasePool::Current() {
  return static_cast<AutoReleasePool*>(thread::TLS::Get()->poolEntry);
}

void AutoReleasePool::Dispose() {
  if (parent_ != nullptr) {
    delete this;
    return;
  }
  // Closed once drained, also when a destructor raised.
  struct Close {
    bool& open;
    ~Close() { open = false; }
  } close{open_};
  Drain();
}

void AutoReleasePool::TlsFinalize() {
  // Nobody can use the ending thread's pools any more: every one still open goes, innermost
  // first, or what the outer ones hold would never be released.
  for (AutoReleasePool* pool = this; pool != nullptr;) {
    AutoReleasePool* parent = pool->parent_;
    delete pool;
    pool = parent;
  }
}

void AutoReleasePool::Add(IKTType* object) {
  AutoReleasePool* pool = Current();
  if (pool != nullptr) pool->Put(object);
}

void AutoReleasePool::Put(IKTType* object) {
  if (current_ == nullptr) {
    object->Release();
    return;
  }
  if (fill_ == kSlotsPerBlock) {
    Block* block = static_cast<Block*>(KTMalloc::TryAllocate(sizeof(Block)));
    if (block == nullptr) KTOutOfMemory::Throw();
    block->next = current_;
    current_ = block;
    fill_ = 0;
  }
  current_->slots[fill_++] = object;
  ++count_;
}

void AutoReleasePool::Drain() {
  // Open while it drains, a closed root pool at thread exit too: a destructor that opens a pool of
  // its own meanwhile gets a nested one, not this pool back halfway through its drain (whose reset
  // would drop what is added after it).
  open_ = true;
  Block* block = current_;
  uint16_t fill = fill_;
  current_ = nullptr;
  std::exception_ptr failure;
  try {
    // Pools opened on this thread after this one go first, innermost first.
    for (AutoReleasePool* inner = Current(); inner != nullptr && inner != this; inner = Current()) {
      delete inner;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  while (block != nullptr) {
    for (uint16_t i = 0; i < fill; ++i) {
      try {
        block->slots[i]->Release();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    Block* next = block->next;
    if (block != &first_) free(block);
    block = next;
    fill = kSlotsPerBlock;
  }
  count_ = 0;
  fill_ = 0;
  first_.next = nullptr;
  current_ = &first_;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace base
}  // namespace ktfoundation
