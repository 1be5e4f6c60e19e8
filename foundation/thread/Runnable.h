// A runnable over any functor.
#pragma once

#include <utility>

#include "foundation/thread/IKTRunnable.h"

namespace ktfoundation {
namespace thread {
namespace impl {

// Holds the functor by value and calls it in Run. Made with `new`, it hands its creation
// reference to the current autorelease pool at once, like the short-named factories:
// IKTThread::Spawn(new impl::Runnable(functor)).
template <typename T>
class Runnable : public IKTRunnable {
 public:
  explicit Runnable(T functor) : functor_(std::move(functor)) { AutoRelease(); }

  void Run() override { functor_(); }

 private:
  T functor_;
};

}  // namespace impl
}  // namespace thread
}  // namespace ktfoundation
