// A small answer remembered per dynamic type.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace impl {

// dynamic_cast compares type names all along the class hierarchy and costs more than most of
// what the callers do with the answer; objects of one type get the same answer, so it is worked
// out once per type and kept in a few slots (the type_info address with the answer, 0 to 7, in
// its low bits). Two type_info objects for one type only cost a slot each. Usable from static
// storage before any initialiser runs (all slots zero).
template <size_t Slots>
class KTTypeCache {
 public:
  static constexpr unsigned kMaxAnswer = 7;

  // The answer of `classify(object)` for the object's dynamic type; the object is not null.
  template <typename Classify>
  unsigned Get(IKTType* object, Classify classify) {
    const uintptr_t type = reinterpret_cast<uintptr_t>(&typeid(*object));
    std::atomic<uintptr_t>& slot = slots_[(type >> 4) % Slots];
    const uintptr_t seen = slot.load(std::memory_order_relaxed);
    if ((seen & ~uintptr_t{kMaxAnswer}) == type) return static_cast<unsigned>(seen & kMaxAnswer);
    const unsigned answer = classify(object);
    slot.store(type | answer, std::memory_order_relaxed);
    return answer;
  }

 private:
  static_assert(alignof(std::type_info) > kMaxAnswer, "the answer fits below the address");
  std::atomic<uintptr_t> slots_[Slots];
};

}  // namespace impl
}  // namespace ktfoundation
