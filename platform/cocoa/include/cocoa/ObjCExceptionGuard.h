// Catching NSException from C++ and Objective-C++ code.
//
// With GNUstep's runtime, @try/@catch of an Objective-C exception only works in plain
// Objective-C; in Objective-C++ the C++ personality routine crashes on it. So every place that
// must catch an NSException hands its work, as a C++ callable, to the one Objective-C function
// below. C++ exceptions pass through that frame untouched, and C++ destructors between the
// raise and the guard run while an NSException unwinds.
#pragma once

#ifdef __OBJC__
@class NSException;
#else
typedef struct objc_object NSException;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Runs body(context); answers the NSException it raised (autoreleased), or nil/NULL.
NSException* TAVCatchNSException(void (*body)(void* context), void* context);

// For test processes: an uncaught NSException prints its name and reason on standard error and
// aborts, instead of GNUstep's modal exception panel, which would hang a process without a user.
void TAVInstallAbortingUncaughtExceptionHandler(void);

#ifdef __cplusplus
}

#include <type_traits>
#include <utility>

namespace tav::cocoa {

// Runs f(); answers the NSException it raised, or nil.
template <typename F>
NSException* CatchNSException(F&& f) {
  return TAVCatchNSException(
      [](void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(); },
      const_cast<void*>(static_cast<const void*>(&f)));
}

}  // namespace tav::cocoa
#endif
