// Immortal process-wide singletons, built on first use.
#pragma once

#include "foundation/base/KTMemory.h"

namespace ktfoundation {
namespace base {

// The single instance of T, built on the first call under the run time's guard for function-local
// statics, placed immortal into a static buffer of its own and never destroyed.
template <typename T>
T* KTStaticInstance() {
  alignas(T) static unsigned char buffer[sizeof(T)];
  static T* const instance = new (static_cast<void*>(buffer), immortal) T;
  return instance;
}

// The same with one constructor argument given as a template argument:
// KTStaticInstance<data::Bool, bool, true>().
template <typename T, typename A, A argument>
T* KTStaticInstance() {
  alignas(T) static unsigned char buffer[sizeof(T)];
  static T* const instance = new (static_cast<void*>(buffer), immortal) T(argument);
  return instance;
}

}  // namespace base
}  // namespace ktfoundation
