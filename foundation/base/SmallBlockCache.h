// Each thread's cache of the small blocks its counted objects were freed from, handed out again to
// the next objects of a size class: parsing, building and releasing collections makes and frees
// objects by the thousand, and the heap's own per-thread cache keeps only a few blocks of a size,
// so most of them would take the heap's slow paths both ways. The largest class takes a map with
// its first entries inline.
#pragma once

#include <cstddef>

namespace ktfoundation {
namespace base {

class SmallBlockCache {
 public:
  // The largest request the cache serves, and what one thread keeps at most (the rest goes back
  // to the heap as it is freed).
  static constexpr size_t kLargestBlock = 392;
  static constexpr size_t kMostBytes = 1024 * 1024;

  // False where every block goes straight back to the heap: under the address sanitizer, which
  // then sees each use of an object after its end.
  static bool Caches() noexcept;
  // A block of at least `size` bytes freed earlier by this thread, or null.
  static void* Take(size_t size) noexcept;
  // Keeps a block of the heap for this thread; false when the caller is to free it: too large,
  // the thread's cache full, or the thread ending (its cache gone back to the heap already).
  static bool Keep(void* block) noexcept;
  // What this thread keeps now, in bytes of the size classes.
  static size_t KeptBytes() noexcept;
  // Gives this thread's blocks back to the heap; the cache fills again as objects are freed. A
  // thread's cache goes back by itself when the thread ends.
  static void GiveBack() noexcept;
};

}  // namespace base
}  // namespace ktfoundation
