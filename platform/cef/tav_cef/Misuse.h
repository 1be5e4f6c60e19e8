// Calls that real CEF refuses. Where CEF has a NOTREACHED or a DCHECK (a debug build stops there,
// a release build answers a default), this layer reports the call as a misuse of the API with the
// rule it breaks, so that code which relies on something CEF does not do fails here too instead
// of passing on a kinder stand-in. The call then answers CEF's default.
//
// By default a misuse writes "CEF API misuse: <call>: <rule>" on standard error and aborts the
// process, as a debug build of CEF stops. A render process run by the driver also tells the
// driver, whose next request then fails with that text.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_MISUSE_H_
#define TAV_PLATFORM_CEF_TAV_CEF_MISUSE_H_

#include <string>
#include <vector>

namespace tav::cef {

// Gets "<call>: <rule>". It may return, and the call then answers CEF's default.
typedef void (*MisuseHandler)(const std::string& misuse);

// Replaces the handler (null restores the default) and answers the one it replaced. Any thread.
MisuseHandler SetMisuseHandler(MisuseHandler handler);

// For tests of what the layer refuses: while it lives, misuses are collected instead of ending
// the process. One at a time, on any thread.
class MisuseRecorder {
 public:
  MisuseRecorder();
  ~MisuseRecorder();
  MisuseRecorder(const MisuseRecorder&) = delete;
  MisuseRecorder& operator=(const MisuseRecorder&) = delete;

  // The misuses since the last call, in order.
  std::vector<std::string> Take();

 private:
  MisuseHandler previous_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_MISUSE_H_
