#include "foundation/base/IKTAutoReleasePool.h"

#include "foundation/base/AutoReleasePool.h"
#include "foundation/base/IKTAllocator.h"
#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTData.h"
#include "foundation/util/KTLog.h"

namespace ktfoundation {
namespace base {

namespace {
AutoReleasePool* OpenPool() {
  AutoReleasePool* pool = AutoReleasePool::Current();
  return pool != nullptr && pool->IsOpen() ? pool : nullptr;
}
}  // namespace

IKTAutoReleasePool::~IKTAutoReleasePool() = default;

IKTAutoReleasePool* IKTAutoReleasePool::Create() {
  AutoReleasePool* current = AutoReleasePool::Current();
  if (current != nullptr && !current->open_) {
    current->open_ = true;
    return current;
  }
  AutoReleasePool* pool = new AutoReleasePool(current);
  thread::TLS::Get()->poolEntry = pool;
  return pool;
}

void* IKTAutoReleasePool::TempMemory(size_t size, IKTAllocator* allocator) {
  KTAssert::CheckNotNull(allocator);
  void* block = allocator->Allocate(size);
  data::IKTData::Wrap(block, size, allocator);
  return block;
}

int32_t IKTAutoReleasePool::Level() {
  int32_t level = 0;
  for (AutoReleasePool* pool = OpenPool(); pool != nullptr; pool = pool->Parent()) ++level;
  return level;
}

int32_t IKTAutoReleasePool::Count() {
  AutoReleasePool* pool = OpenPool();
  return pool != nullptr ? static_cast<int32_t>(pool->ObjectCount()) : 0;
}

void IKTAutoReleasePool::Traverse(IVisitor& visitor) {
  AutoReleasePool* pool = OpenPool();
  if (pool == nullptr) return;
  pool->ForEach([&visitor](IKTType* object) { return visitor.Accept(object); });
}

bool IKTAutoReleasePool::Contains(IKTType* object) {
  bool found = false;
  AutoReleasePool* pool = OpenPool();
  if (pool == nullptr) return false;
  pool->ForEach([&](IKTType* held) {
    found = held == object;
    return !found;
  });
  return found;
}

void IKTAutoReleasePool::Dump() {
  AutoReleasePool* pool = OpenPool();
  if (pool == nullptr) return;
  util::KTLog::Debug("<AutoReleasePool %#p> { count = %u, values = (", pool, pool->ObjectCount());
  uint32_t index = 0;
  pool->ForEach([&index](IKTType* object) {
    util::KTLog::Debug("\t%u : %@\n", index++, object);
    return true;
  });
  util::KTLog::Debug(") }");
}

}  // namespace base
}  // namespace ktfoundation
