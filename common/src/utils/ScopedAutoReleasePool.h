// A foundation autorelease pool for the length of a scope, disposed on every way out of it.
#pragma once

#include "foundation/base/IKTAutoReleasePool.h"

namespace qorl::tavhtmlengine {

class ScopedAutoReleasePool {
 public:
  ScopedAutoReleasePool() : pool_(ktfoundation::base::IKTAutoReleasePool::Create()) {}
  ~ScopedAutoReleasePool() { pool_->Dispose(); }
  ScopedAutoReleasePool(const ScopedAutoReleasePool&) = delete;
  ScopedAutoReleasePool& operator=(const ScopedAutoReleasePool&) = delete;

 private:
  ktfoundation::base::IKTAutoReleasePool* pool_;
};

}  // namespace qorl::tavhtmlengine
