// Whole-file operations on paths.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTData;
class IKTMutableList;
class IKTString;
}  // namespace data
namespace util {
class IKTDate;
}
namespace io {

// Paths are UTF-8 on the system side; a null path raises KTNullPtr everywhere. Operations that
// edit a path as bytes take at most 1023 bytes of it and raise ENAMETOOLONG "path too long: '%@'"
// for a longer one. Failures raise the system errors: KTFileNotFound, KTAccessDenied,
// KTFileExists, KTDiskFull or KTSysError, by the error number.
class IKTFile {
 public:
  // "/".
  static data::IKTString* kSeparator;

  // False only for a missing entry; other failures raise.
  static bool Exists(data::IKTString* path);
  // False for a missing entry; other failures raise "stat('%@') failed".
  static bool IsDirectory(data::IKTString* path);
  // The whole file (autoreleased), read until its size or its end; with `lock` a shared lock is
  // held while reading. Files of 2 GiB or more raise KTException "File '%@' too large
  // (size=%lld)".
  static data::IKTData* Read(data::IKTString* path, bool lock);
  // Creates or empties the file (permission bits 0666 before the umask) and writes every byte of
  // the block; with `lock` the file is emptied only once an exclusive lock is held. A failure
  // after the file was emptied leaves it so.
  static void Write(data::IKTString* path, data::IKTData* data, bool lock);
  static void MkDir(data::IKTString* path);
  // The folder and every missing parent; nothing when the folder exists.
  static void MkDirs(data::IKTString* path);
  static void Delete(data::IKTString* path);
  // Never raises: whether the entry was removed.
  static bool TryDelete(data::IKTString* path);
  static void Rename(data::IKTString* from, data::IKTString* to);
  static void Hardlink(data::IKTString* existing, data::IKTString* newName);
  // A symbolic link at `link` to the resolved path of the existing `target`.
  static void Junction(data::IKTString* target, data::IKTString* link);
  // The text of the symbolic link (autoreleased).
  static data::IKTString* ReadJunction(data::IKTString* path);
  // Whether the entry is a symbolic link; false for any failure.
  static bool IsJunction(data::IKTString* path);
  static void RemoveJunction(data::IKTString* path);
  // The time of the last change of the file's data (autoreleased).
  static util::IKTDate* ModDate(data::IKTString* path);
  // The names of the folder's entries without "." and "..", autoreleased; a path that is not a
  // folder raises KTFileNotFound "ListChildren: '%s' is not a directory".
  static data::IKTMutableList* ListChildren(data::IKTString* path);
};

}  // namespace io
}  // namespace ktfoundation
