// The exception the C library ends a thread early with (pthread_exit, a cancellation). It unwinds
// the thread's stack, and a handler that takes it without throwing it on ends the whole process;
// Darwin's C library ends threads without one.
#pragma once

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace ktfoundation {
namespace impl {

// For a catch (...) handler that does not rethrow, called first thing in it: when the exception
// being handled is the end of the thread, runs `cleanup` and throws it on, for the thread's end
// must go on. (That exception has no object, which the sanitizer's null check would take for a
// fault.)
template <typename Cleanup>
__attribute__((noinline, no_sanitize("null"))) void RethrowThreadEnd(Cleanup cleanup) {
#if defined(__GLIBCXX__)
  try {
    throw;
  } catch (const abi::__forced_unwind&) {
    cleanup();
    throw;
  } catch (...) {
  }
#else
  (void)cleanup;
#endif
}

inline void RethrowThreadEnd() {
  RethrowThreadEnd([] {});
}

}  // namespace impl
}  // namespace ktfoundation
