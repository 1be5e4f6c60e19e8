// Root of every reference-counted foundation object.
#pragma once

#include <cstdint>

#include "foundation/base/KTMemory.h"

namespace ktfoundation {

namespace data {
class IKTString;
class IKTStringAppender;
}  // namespace data

// A polymorphic object with an intrusive, atomically changed reference count. A count of 1 or more
// is the number of references held; a negative count marks an immortal object (literals,
// singletons, cached small numbers) whose count never changes.
//
// Calling a member function through a null pointer is undefined in C++, so the null-tolerant forms
// are the static ones: IKTType::Retain(p), IKTType::Release(p), IKTType::AutoRelease(p),
// IKTType::RetainCount(p) and IKTType::ClassName(p).
class IKTType : public base::KTMemory {
 public:
  virtual ~IKTType() noexcept(false);

  // Identity by default.
  virtual bool Equals(IKTType* other);
  // The object's address folded to 32 bits by default.
  virtual uint32_t Hash();
  // "<%& %#p>" of the object by default: its class name and address.
  virtual void Describe(data::IKTStringAppender& out);

  // Adds a reference (nothing for an immortal object) and answers the object.
  IKTType* Retain();
  // Drops a reference; the release that takes the count below 1 destroys the object. Exceptions
  // from the destructor reach the caller.
  void Release();
  // Hands the caller's reference to the calling thread's current autorelease pool. Never throws: a
  // failure inside the pool ends the process. Without a pool the reference is not taken over.
  IKTType* AutoRelease();
  // The current count; 666 for an immortal object.
  int32_t RetainCount() const;
  // The demangled name of the dynamic type, autoreleased.
  data::IKTString* ClassName();
  // Describe into a string, autoreleased.
  data::IKTString* ToString();

  template <typename T>
  static T* Retain(T* object) {
    if (object != nullptr) object->IKTType::Retain();
    return object;
  }
  static void Release(IKTType* object) {
    if (object != nullptr) object->Release();
  }
  template <typename T>
  static T* AutoRelease(T* object) {
    if (object != nullptr) object->IKTType::AutoRelease();
    return object;
  }
  static int32_t RetainCount(const IKTType* object) {
    return object != nullptr ? object->RetainCount() : 0;
  }
  // The literal "<nullptr>" for null.
  static data::IKTString* ClassName(IKTType* object);

  bool IsImmortal() const { return __atomic_load_n(&count_, __ATOMIC_RELAXED) < 0; }

  IKTType(const IKTType&) = delete;
  IKTType& operator=(const IKTType&) = delete;

 protected:
  // Leaves the count alone: the allocation operator has written it already.
  IKTType() {}
  // Only for objects in static storage that must exist before any initialiser runs (constant
  // initialisation); every other object gets its count from the allocation operator.
  constexpr explicit IKTType(base::immortal_t) : count_(kImmortalCount) {}

 private:
  int32_t count_;
};

}  // namespace ktfoundation
