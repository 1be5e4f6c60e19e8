// What a page script run from the browser side came to.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_SCRIPTRESULT_H_
#define TAV_PLATFORM_CEF_TAV_CEF_SCRIPTRESULT_H_

#include <ostream>
#include <string>

namespace tav::cef {

struct ScriptResult {
  bool ok = false;        // the script ran to its end
  std::string text;       // String(value) of its completion value
  std::string json;       // JSON.stringify(value); empty when the value has no JSON form
  std::string exception;  // when it threw: the message, e.g. "Uncaught Error: boom"
  int line = 0;           // when it threw: the line, 1 based (0 when unknown)
};

inline std::ostream& operator<<(std::ostream& out, const ScriptResult& result) {
  if (result.ok) return out << "ok: " << result.text;
  return out << "threw at line " << result.line << ": " << result.exception;
}

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_SCRIPTRESULT_H_
