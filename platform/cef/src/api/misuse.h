// Reporting a call that CEF refuses (see tav_cef/Misuse.h).
#ifndef TAV_PLATFORM_CEF_SRC_API_MISUSE_H_
#define TAV_PLATFORM_CEF_SRC_API_MISUSE_H_

namespace tav::cef {

// |call| names the API call ("CefV8Value::GetValue"), |rule| what CEF requires of it. Always
// answers false, so that a check reads: if (broken) return Misuse(...), default.
bool Misuse(const char* call, const char* rule);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_API_MISUSE_H_
