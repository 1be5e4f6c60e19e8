// One console line of a page.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_CONSOLEMESSAGE_H_
#define TAV_PLATFORM_CEF_TAV_CEF_CONSOLEMESSAGE_H_

#include <cstdint>
#include <ostream>
#include <string>

namespace tav::cef {

struct ConsoleMessage {
  int64_t frame = 0;  // the frame's identifier
  std::string level;  // "log", "info", "warn", "error" or "debug"
  std::string text;   // the arguments as text, joined by blanks
  // When the page wrote it: nanoseconds of the monotonic clock, which every process of the
  // machine shares (std::chrono::steady_clock), so lines order with what other processes saw.
  int64_t at = 0;

  bool operator==(const ConsoleMessage& other) const {
    return frame == other.frame && level == other.level && text == other.text;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ConsoleMessage& message) {
  return out << "console." << message.level << " (frame " << message.frame << "): " << message.text;
}

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_CONSOLEMESSAGE_H_
