// A foundation autorelease pool for the length of a scope, disposed on every way out of it.
#pragma once

#include "foundation/base/IKTAutoReleasePool.h"

namespace qorl::tavhtmlengine {

using ScopedAutoReleasePool = ktfoundation::base::IKTAutoReleasePool::Scope;

}  // namespace qorl::tavhtmlengine
