// Allocation operators of the counted object family.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktfoundation {
namespace base {

// Tag of the allocation form with zero-filled trailing storage.
struct zerofill_t {
  explicit constexpr zerofill_t() = default;
};
inline constexpr zerofill_t zerofill{};

// Tag of the placement form that makes an immortal object.
struct immortal_t {
  explicit constexpr immortal_t() = default;
};
inline constexpr immortal_t immortal{};

// Every counted object comes from one of these operators, which write the new object's reference
// count before its constructor runs; constructors never touch the count. The count sits right
// after the virtual table pointer, so the counted root must be the primary base of every object
// made here. Use `new T` or a class with a user-provided default constructor: `new T()` on a
// class with an implicit default constructor zero-fills the object first and wipes the count.
class KTMemory {
 public:
  // The count that marks an immortal object; it never changes.
  static constexpr int32_t kImmortalCount = INT32_MIN;

  // malloc of the size; count 1. Throws KTOutOfMemory.
  static void* operator new(size_t size);
  // calloc of the size plus `extra` trailing bytes; count 1. Throws KTOutOfMemory.
  static void* operator new(size_t size, size_t extra, zerofill_t);
  // Placement: count 1.
  static void* operator new(size_t size, void* where) noexcept;
  // Immortal placement: count kImmortalCount.
  static void* operator new(size_t size, void* where, immortal_t) noexcept;

  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, size_t extra, zerofill_t) noexcept;
  static void operator delete(void*, void*) noexcept {}
  static void operator delete(void*, void*, immortal_t) noexcept {}

  static void* operator new[](size_t) = delete;
  static void operator delete[](void*) = delete;

 protected:
  // Offset of the count inside every counted object: right after the virtual table pointer.
  static constexpr size_t kCountOffset = sizeof(void*);
  static void SetCount(void* object, int32_t count) noexcept {
    *reinterpret_cast<int32_t*>(static_cast<char*>(object) + kCountOffset) = count;
  }
};

}  // namespace base
}  // namespace ktfoundation
