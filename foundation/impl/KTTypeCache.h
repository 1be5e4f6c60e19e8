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
// out once per type and kept (the type_info address with the answer, 0 to 7, in its low bits).
// The slots form sets of four, and a type has its set by a mix of all of its address's bits, so
// that the few types a caller meets rarely push each other out. Two type_info objects for one
// type only cost a slot each. Usable from static storage before any initialiser runs (all slots
// zero).
template <size_t Slots>
class KTTypeCache {
 public:
  static constexpr unsigned kMaxAnswer = 7;

  // The answer of `classify(object)` for the object's dynamic type; the object is not null.
  template <typename Classify>
  unsigned Get(IKTType* object, Classify classify) {
    const uintptr_t type = reinterpret_cast<uintptr_t>(&typeid(*object));
    std::atomic<uintptr_t>* set = &slots_[SetOf(type) * kWays];
    for (size_t way = 0; way < kWays; ++way) {
      const uintptr_t seen = set[way].load(std::memory_order_relaxed);
      if ((seen & ~uintptr_t{kMaxAnswer}) == type) return static_cast<unsigned>(seen & kMaxAnswer);
    }
    const unsigned answer = classify(object);
    // An empty slot if there is one, else the set's last, so that the first types stay.
    size_t way = 0;
    while (way + 1 < kWays && set[way].load(std::memory_order_relaxed) != 0) ++way;
    set[way].store(type | answer, std::memory_order_relaxed);
    return answer;
  }

 private:
  static constexpr size_t kWays = 4;
  static constexpr size_t kSets = Slots / kWays;
  static_assert(Slots % kWays == 0 && kSets > 0, "whole sets of four slots");
  static_assert(alignof(std::type_info) > kMaxAnswer, "the answer fits below the address");

  static size_t SetOf(uintptr_t type) {
    const uint64_t mixed = static_cast<uint64_t>(type) * 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>((mixed >> 32) % kSets);
  }

  std::atomic<uintptr_t> slots_[Slots];
};

}  // namespace impl
}  // namespace ktfoundation
