// Fatal reporters for operations that must never throw.
#pragma once

#include <exception>

namespace ktfoundation {
namespace base {
class IKTException;
}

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
};

}  // namespace impl
}  // namespace ktfoundation
