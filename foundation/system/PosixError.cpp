/*
 * Turns the error number of a failed system call into an exception. The overloads that take a
 * call's name or a format compose a message and end in the overload that takes a finished one,
 * whose switch alone picks the class to throw. SystemText supplies the wording for these messages
 * and for ToString.
 */
#include "foundation/system/PosixError.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/impl/va_call.h"
#include "foundation/io/KTDiskFull.h"
#include "foundation/io/KTFileExists.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/posix/Portable.h"
#include "foundation/system/KTAccessDenied.h"
#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace system {

const char PosixError::kDomain[] = "Posix";

namespace {
// The system's own text, independent of the locale; "N/A" for codes it has none for.
const char* SystemText(int code) {
  const char* text = posix::Portable::ErrorText(code);
  return text != nullptr ? text : "N/A";
}
}  // namespace

void PosixError::Throw(const char* call) {
  // Read before anything else runs, because building the message makes calls that may overwrite
  // errno.
  const int code = errno;
  Throw(call, code);
}

void PosixError::Throw(const char* call, int code) {
  base::KTRef<data::IKTString> message =
      data::IKTString::CreateWithFormat("%s() failed <%d: %s>", call, code, SystemText(code));
  // The local reference keeps the message alive until the exception has been constructed;
  // unwinding then drops it.
  Throw(message.Get(), code);
}

void PosixError::Throw(data::IKTString* message, int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      throw io::KTFileNotFound(message, kDomain, code);
    case EACCES:
      throw KTAccessDenied(message, kDomain, code);
    case EEXIST:
      throw io::KTFileExists(message, kDomain, code);
    case ENOSPC:
    case EDQUOT:
      throw io::KTDiskFull(message, kDomain, code);
    default:
      throw KTSysError(message, kDomain, code);
  }
}

void PosixError::Throw(int code, const char* format, ...) {
  impl::UTF16BuilderT<255> text;
  KT_VA_CALL(format, arguments, text.AppendFormat(format, arguments));
  // The code came in as a parameter, so formatting the caller's text cannot have changed it as it
  // could change errno.
  text.AppendFormat(" <%d: %s>", code, SystemText(code));
  base::KTRef<data::IKTString> message = text.CreateString(text.Length());
  Throw(message.Get(), code);
}

data::IKTString* PosixError::ToString(int code) {
  const char* text = SystemText(code);
  return impl::KTStringMakeLiteral(text, strlen(text));
}

}  // namespace system
}  // namespace ktfoundation
