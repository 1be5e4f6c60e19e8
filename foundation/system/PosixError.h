// Builds the message of a failed system call and raises the class its error number selects.
#pragma once

#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace system {

// ENOENT and ENOTDIR raise io::KTFileNotFound, EACCES KTAccessDenied, EEXIST io::KTFileExists,
// ENOSPC and EDQUOT io::KTDiskFull, every other code KTSysError; all with kDomain and the code.
class PosixError {
 public:
  // "Posix"; errors are told apart by this pointer, not by the text.
  static const char kDomain[];

  // "%s() failed <%d: %s>" with errno.
  [[noreturn]] static void Throw(const char* call);
  // "%s() failed <%d: %s>" with the code.
  [[noreturn]] static void Throw(const char* call, int code);
  // The message unchanged.
  [[noreturn]] static void Throw(data::IKTString* message, int code);
  // The caller's text followed by " <%d: %s>".
  [[noreturn]] static void Throw(int code, const char* format, ...);

  // The system's text for the code, a literal; "N/A" when there is none.
  static data::IKTString* ToString(int code);
};

}  // namespace system
}  // namespace ktfoundation
