// The running process, its user and the process-wide settings it may change.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTList;
class IKTMutableMap;
class IKTString;
}  // namespace data
namespace system {

// Strings answered are autoreleased unless said otherwise; a null name, path or mode raises
// KTNullPtr.
class IKTEnvironment : public IKTType {
 public:
  virtual int ProcessId() = 0;
  // Reopen the process's standard stream on the file with freopen's mode ("a" appends, "w"
  // empties, "r" reads), so that descriptor 0, 1 or 2, the standard channels and child processes
  // see the file. Failures raise "freopen('%s', '%s', %s) failed" and leave the stream and its
  // descriptor as they were.
  virtual void RedirectStdInput(data::IKTString* path, data::IKTString* mode) = 0;
  virtual void RedirectStdOutput(data::IKTString* path, data::IKTString* mode) = 0;
  virtual void RedirectStdError(data::IKTString* path, data::IKTString* mode) = 0;
  // The arguments, argument 0 first: built once, then the same list (not retained for the
  // caller).
  virtual data::IKTList* ProcessArguments() = 0;
  virtual data::IKTString* MainExecutable() = 0;
  // The variable's value, or the fallback (which may be null) when it is not set.
  virtual data::IKTString* Get(data::IKTString* name, data::IKTString* fallback) = 0;
  // Replaces any value; a null value removes the variable.
  virtual void Set(data::IKTString* name, data::IKTString* value) = 0;
  // A new map of every variable; a name set twice keeps its first value.
  virtual data::IKTMutableMap* Snapshot() = 0;
  virtual data::IKTString* WorkingDirectory() = 0;
  virtual void SetWorkingDirectory(data::IKTString* path) = 0;
  // "TMPDIR", or "/tmp" when it is not set.
  virtual data::IKTString* TempDirectory() = 0;
  // "/dev/null".
  virtual data::IKTString* NullDevice() = 0;
  // The user database's name for the real user, else the login name; KTNullPtr without either.
  virtual data::IKTString* UserName() = 0;
  // The user database's home folder for the real user, "/var/empty" without one.
  virtual data::IKTString* UserHome() = 0;
  // The home folder joined with "Library/Application Support" and then the leaf, if any.
  virtual data::IKTString* GetAppDataDirectory(data::IKTString* leaf) = 0;
  // The home folder joined with "Library/Caches" and then the leaf, if any.
  virtual data::IKTString* GetCachesDirectory(data::IKTString* leaf) = 0;

  // The process's one environment: immortal, never retained or released by callers.
  static IKTEnvironment* Instance();

 protected:
  IKTEnvironment() {}
};

}  // namespace system
}  // namespace ktfoundation
