#include "foundation/impl/KTLiteralCache.h"

#include <libkern/OSAtomic.h>

#include <cstring>

#include "foundation/base/KTMemory.h"
#include "foundation/impl/KTLiteral.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/thread/KTSpinLock.h"

namespace ktfoundation {
namespace impl {

// One process-wide table, zero-initialised (no constructor runs), so that literals can be asked
// for from any static initialiser. Three quarters of the slots at most are used, so a probe always
// meets a free slot.
class KTLiteralCache {
 public:
  static constexpr int kSlots = 1024;
  static constexpr int32_t kMaxLiterals = 768;

  data::IKTString* MakeLiteral(const char* text, size_t length);
  int32_t Count();

 private:
  struct Slot {
    // Null while the slot is free; the literal's own text once it is made.
    const char* text;
    alignas(KTLiteral) unsigned char literal[sizeof(KTLiteral)];
  };
  KTLiteral* LiteralAt(int index) { return reinterpret_cast<KTLiteral*>(slots_[index].literal); }
  // Builds the literal in the free slot; null when the table is full.
  data::IKTString* Add(KTLiteral* place, const char* text, size_t length);

  OSSpinLock lock_;
  int32_t count_;
  Slot slots_[kSlots];
};

namespace {
KTLiteralCache gLiteralCache;
}

data::IKTString* KTLiteralCache::Add(KTLiteral* place, const char* text, size_t length) {
  if (count_ >= kMaxLiterals) return nullptr;
  KTLiteral* literal =
      new (static_cast<void*>(place), base::immortal) KTLiteral(text, static_cast<int32_t>(length));
  ++count_;
  return literal;
}

data::IKTString* KTLiteralCache::MakeLiteral(const char* text, size_t length) {
  const int32_t size = static_cast<int32_t>(length);
  const uint32_t hash =
      data::IKTString::HashBytes(reinterpret_cast<const unsigned char*>(text), size);
  {
    thread::KTSpinLock::Scope locked(lock_);
    int index = static_cast<int>(hash & (kSlots - 1));
    while (slots_[index].text != nullptr) {
      KTLiteral* literal = LiteralAt(index);
      if (literal->Length() == size && memcmp(slots_[index].text, text, length + 1) == 0) {
        return literal;
      }
      index = (index + 1) & (kSlots - 1);
    }
    data::IKTString* made = Add(LiteralAt(index), text, length);
    if (made != nullptr) {
      slots_[index].text = text;
      return made;
    }
  }
  // Reported outside the lock, so that the report itself may use literals.
  KTProtector::Terminate(
      "ktfoundation::data::IKTString *ktfoundation::impl::KTLiteralCache::Add(ktfoundation::impl::"
      "KTLiteral *, const char *, size_t)",
      "Literal Cache overrun!");
}

int32_t KTLiteralCache::Count() {
  thread::KTSpinLock::Scope locked(lock_);
  return count_;
}

data::IKTString* KTStringMakeLiteral(const char* text, size_t length) {
  return gLiteralCache.MakeLiteral(text, length);
}

int32_t KTStringLiteralCount() { return gLiteralCache.Count(); }

}  // namespace impl
}  // namespace ktfoundation
