/*
 * Puts an exit status into words, such as "exited with code 3".
 */
#include "tav_cef/ExitStatus.h"

#include <string.h>

namespace tav::cef {

std::string ExitStatus::Describe() const {
  if (!signaled) return "exited with code " + std::to_string(code);
  // Null for a number that is no known signal; the text then has the number alone.
  const char* description = sigdescr_np(signal);
  return "killed by signal " + std::to_string(signal) +
         (description ? std::string(" (") + description + ")" : std::string());
}

}  // namespace tav::cef
