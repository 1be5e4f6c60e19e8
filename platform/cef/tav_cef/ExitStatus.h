// How a child process ended.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_EXITSTATUS_H_
#define TAV_PLATFORM_CEF_TAV_CEF_EXITSTATUS_H_

#include <ostream>
#include <string>

namespace tav::cef {

struct ExitStatus {
  bool signaled = false;
  int code = 0;    // the exit status, 0-255 (so an exit code of -1 reads 255), when !signaled
  int signal = 0;  // the signal that ended it, when signaled

  static ExitStatus Exited(int code) { return ExitStatus{false, code & 0xFF, 0}; }
  static ExitStatus Signaled(int signal) { return ExitStatus{true, 0, signal}; }

  // "exited with code 3", "killed by signal 11 (Segmentation fault)".
  std::string Describe() const;

  bool operator==(const ExitStatus& other) const {
    return signaled == other.signaled && code == other.code && signal == other.signal;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  return out << status.Describe();
}

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_EXITSTATUS_H_
