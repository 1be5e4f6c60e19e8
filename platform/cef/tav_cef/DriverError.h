// What the browser-side driver throws when a render process cannot be launched, does not answer
// in time, or ends before it answers.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_DRIVERERROR_H_
#define TAV_PLATFORM_CEF_TAV_CEF_DRIVERERROR_H_

#include <stdexcept>
#include <string>

namespace tav::cef {

class DriverError : public std::runtime_error {
 public:
  explicit DriverError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_DRIVERERROR_H_
