// The owning reference that Create... factories return.
#pragma once

#include <type_traits>
#include <utility>

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTString;
class IKTList;
}  // namespace data

namespace base {

// Whether KTRef<T>::Set holds a Copy() of what it is given (so a mutable object is held as an
// immutable snapshot) rather than the object itself.
template <typename T>
struct KTRefHoldsCopy : std::false_type {};
template <>
struct KTRefHoldsCopy<data::IKTString> : std::true_type {};
template <>
struct KTRefHoldsCopy<data::IKTList> : std::true_type {};

// Holds one reference to a T (an IKTType) or nothing. Destroying it releases the object.
template <typename T>
class KTRef {
 public:
  KTRef() noexcept : object_(nullptr) {}
  KTRef(std::nullptr_t) noexcept : object_(nullptr) {}  // NOLINT: implicit by intent
  ~KTRef() noexcept(false) { IKTType::Release(object_); }

  // Takes over a reference the caller owns (a freshly made object has count 1).
  static KTRef Adopt(T* owned) noexcept { return KTRef(owned, 0); }
  // Adds a reference of its own to `object`.
  static KTRef Share(T* object) { return KTRef(IKTType::Retain(object), 0); }

  KTRef(const KTRef& other) : object_(IKTType::Retain(other.object_)) {}
  KTRef(KTRef&& other) noexcept : object_(other.Detach()) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  KTRef(KTRef<U>&& other) noexcept : object_(other.Detach()) {}  // NOLINT: implicit by intent

  KTRef& operator=(KTRef other) noexcept(false) {
    std::swap(object_, other.object_);
    return *this;
  }

  T* Get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  // Gives the reference away and leaves this empty.
  T* Detach() noexcept {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  // Hands the reference to the current autorelease pool and leaves this empty.
  T* AutoRelease() noexcept { return IKTType::AutoRelease(Detach()); }

  // Nothing when `object` is already held. Otherwise the old object goes to the current pool (so
  // it stays valid until the pool drains) and this holds a new reference to `object`: its Copy()
  // for strings and lists, the object itself otherwise; null leaves this empty.
  void Set(T* object) {
    if (object == object_) return;
    T* held = nullptr;
    if (object != nullptr) {
      if constexpr (KTRefHoldsCopy<T>::value) {
        held = object->Copy().Detach();
      } else {
        held = IKTType::Retain(object);
      }
    }
    IKTType::AutoRelease(object_);
    object_ = held;
  }

 private:
  KTRef(T* owned, int) noexcept : object_(owned) {}
  T* object_;
};

}  // namespace base
}  // namespace ktfoundation
