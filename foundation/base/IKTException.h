// Root of the foundation's exception family.
#pragma once

#include <cstdarg>

#include "foundation/util/IKTLog.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace util {
class IKTStackTrace;
}

namespace base {

// Neither a counted object nor a standard-library exception. Exceptions are thrown by value and
// caught by reference, as KTException&.
class IKTException {
 public:
  virtual ~IKTException();

  virtual data::IKTString* What() const = 0;
  // The stack trace of the place where the exception was built; null by default.
  virtual util::IKTStackTrace* Trace() const;
  // "%&: %@\nTrace: %@" (class name, message, trace) through the default log, or "%&: %@" without
  // a trace.
  virtual void Log(util::IKTLog::Level level) const;

  // The demangled name of the dynamic type, autoreleased.
  data::IKTString* ClassName() const;

  // Throws a KTException with the message.
  [[noreturn]] static void Throw(data::IKTString* message);
  // Throws a KTException whose message the format language makes. A template, so that a literal
  // 0 argument can never be taken for a null va_list.
  template <typename... Arguments>
  [[noreturn]] static void Throw(const char* format, Arguments... arguments) {
    ThrowVariadic(format, arguments...);
  }
  [[noreturn]] static void Throw(const char* format, va_list arguments);

 protected:
  IKTException() = default;
  IKTException(const IKTException&) = default;
  IKTException& operator=(const IKTException&) = delete;

 private:
  [[noreturn]] static void ThrowVariadic(const char* format, ...);
};

}  // namespace base
}  // namespace ktfoundation
