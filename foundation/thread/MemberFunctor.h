// A functor that calls a member function without arguments on a counted object.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace thread {
namespace impl {

// Keeps the object alive with a reference of its own for as long as the functor (and every copy
// of it) exists.
template <typename T>
class MemberFunctor {
 public:
  typedef void (T::*Member)();

  MemberFunctor(T* object, Member member) : object_(IKTType::Retain(object)), member_(member) {}
  MemberFunctor(const MemberFunctor& other)
      : object_(IKTType::Retain(other.object_)), member_(other.member_) {}
  MemberFunctor& operator=(const MemberFunctor&) = delete;
  ~MemberFunctor() noexcept(false) { IKTType::Release(object_); }

  void operator()() const { (object_->*member_)(); }

 private:
  T* object_;
  Member member_;
};

}  // namespace impl
}  // namespace thread
}  // namespace ktfoundation
