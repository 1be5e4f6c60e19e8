// Calls that CEF refuses with a failed check (NOTREACHED or DCHECK in its sources).
#ifndef TAV_PLATFORM_CEF_SRC_API_NOT_REACHED_H_
#define TAV_PLATFORM_CEF_SRC_API_NOT_REACHED_H_

namespace tav::cef {

// Writes the reason on standard error and aborts, so that code that relies on such a call fails
// loudly here instead of going on with CEF's release-build default.
[[noreturn]] void NotReached(const char* what);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_API_NOT_REACHED_H_
