/*
 * Logs and raises exceptions through their virtual message and trace. Log reads both from the
 * dynamic type, while the Throw forms build a KTException that holds its own reference to the
 * message.
 */
#include "foundation/base/IKTException.h"

#include <typeinfo>

#include "foundation/base/KTException.h"
#include "foundation/base/KTRef.h"
#include "foundation/base/exception_throw.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/KTDebug.h"
#include "foundation/util/KTLog.h"

namespace ktfoundation {
namespace base {

IKTException::~IKTException() = default;

util::IKTStackTrace* IKTException::Trace() const { return nullptr; }

void IKTException::Log(util::IKTLog::Level level) const {
  util::IKTStackTrace* trace = Trace();
  if (trace != nullptr) {
    util::KTLog::Log(level, "%&: %@\nTrace: %@", this, What(), trace);
  } else {
    util::KTLog::Log(level, "%&: %@", this, What());
  }
}

// Dereferencing gives typeid the dynamic class, so a KTNullPtr caught as its base still logs under
// its own name.
data::IKTString* IKTException::ClassName() const { return util::KTDebug::TypeName(typeid(*this)); }

void IKTException::Throw(data::IKTString* message) { throw KTException(message); }

void IKTException::ThrowVariadic(const char* format, ...) {
  KT_THROW_FORMATTED(KTException, format);
}

void IKTException::Throw(const char* format, va_list arguments) {
  // Unwinding releases this reference, by which time the exception has already taken its own
  // Copy().
  KTRef<data::IKTString> message = data::IKTString::CreateWithFormat(format, arguments);
  throw KTException(message.Get());
}

}  // namespace base
}  // namespace ktfoundation
