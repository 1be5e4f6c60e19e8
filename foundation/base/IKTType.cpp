#include "foundation/base/IKTType.h"

#include <libkern/OSAtomic.h>

#include <typeinfo>

#include "foundation/base/AutoReleasePool.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/util/KTDebug.h"

namespace ktfoundation {

namespace {
// The allocation operators write the count at a fixed place: right after the virtual table.
struct CountLayout {
  void* vtable;
  int32_t count;
};
static_assert(sizeof(IKTType) == 16, "IKTType is a virtual table and a 32-bit count");
static_assert(offsetof(CountLayout, count) == sizeof(void*), "the count follows the table");

constexpr int32_t kImmortalRetainCount = 666;
}  // namespace

IKTType::~IKTType() noexcept(false) {}

bool IKTType::Equals(IKTType* other) { return this == other; }

uint32_t IKTType::Hash() {
  const uint64_t address = reinterpret_cast<uintptr_t>(this);
  return static_cast<uint32_t>(address) ^ static_cast<uint32_t>(address >> 32);
}

void IKTType::Describe(data::IKTStringAppender& out) { out.AppendFormat("<%& %#p>", this, this); }

IKTType* IKTType::Retain() {
  if (!IsImmortal()) OSAtomicAdd32Barrier(1, &count_);
  return this;
}

void IKTType::Release() {
  const int32_t count = __atomic_load_n(&count_, __ATOMIC_ACQUIRE);
  if (count < 0) return;  // immortal
  // The only holder can skip the atomic decrement: no other thread has a reference with which to
  // change the count. Acquiring the count orders the delete after other holders' releases.
  if (count == 1 || OSAtomicAdd32Barrier(-1, &count_) < 1) delete this;
}

IKTType* IKTType::AutoRelease() {
  if (IsImmortal()) return this;
  impl::KTProtector::Guard("ktfoundation::IKTType *ktfoundation::IKTType::AutoRelease()",
                           [this] { base::AutoReleasePool::Add(this); });
  return this;
}

int32_t IKTType::RetainCount() const {
  const int32_t count = __atomic_load_n(&count_, __ATOMIC_SEQ_CST);
  return count < 0 ? kImmortalRetainCount : count;
}

data::IKTString* IKTType::ClassName() { return util::KTDebug::TypeName(typeid(*this)); }

data::IKTString* IKTType::ClassName(IKTType* object) {
  return object != nullptr ? object->ClassName() : KTSTR("<nullptr>");
}

data::IKTString* IKTType::ToString() {
  impl::UTF16BuilderT<255> builder;
  Describe(builder);
  return builder.ToString(builder.Length());
}

}  // namespace ktfoundation
