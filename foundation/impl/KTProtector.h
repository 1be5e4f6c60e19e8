// Fatal reporters for operations that must never throw.
#pragma once

#include <exception>

#include "foundation/base/IKTException.h"
#include "foundation/impl/thread_end.h"

namespace ktfoundation {
namespace impl {

// Each writes one FATAL line through the default log, beginning "Fatal error in %s" with `where`
// (the full signature of the operation that failed), and ends the process.
class KTProtector {
 public:
  // "Fatal error in %s\n - %s", then std::terminate.
  [[noreturn]] static void Terminate(const char* where, const char* what) noexcept;
  // "Fatal error in %s\n%&: %@" (plus "\nTrace: %@" when the exception has a trace).
  [[noreturn]] static void Unexpected(const char* where, const base::IKTException& e) noexcept;
  // "Fatal error in %s\n%& - %s".
  [[noreturn]] static void Unexpected(const char* where, const std::exception& e) noexcept;
  // "Fatal error in %s".
  [[noreturn]] static void Unexpected(const char* where) noexcept;

  // Runs `body`; whatever it lets out ends the process through the matching Unexpected form, but
  // for the end of the thread itself, which goes on (a thread waiting in a monitor can be
  // cancelled).
  template <typename Body>
  static void Guard(const char* where, Body&& body) {
    try {
      body();
    } catch (const base::IKTException& e) {
      Unexpected(where, e);
    } catch (const std::exception& e) {
      Unexpected(where, e);
    } catch (...) {
      RethrowThreadEnd();
      Unexpected(where);
    }
  }
};

}  // namespace impl
}  // namespace ktfoundation
