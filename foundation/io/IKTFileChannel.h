// A channel over a file: positioning, size, truncation and memory mapping.
#pragma once

#include "foundation/base/KTRef.h"
#include "foundation/io/IKTChannel.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace io {

class IKTFileChannel : public IKTChannel {
 public:
  // Bits of the mode that Create opens a file with, combined with OR. Any other bit is ignored.
  enum Mode {
    kRead = 1,
    kWrite = 2,
    kAppend = 4,
    kTruncate = 8,
    kCreate = 16,
    // Creates the file and fails when it exists; takes the place of kCreate.
    kCreateNew = 32,
    // Tells the system the data will not be read again, so that it need not stay cached.
    kNoCache = 0x100,
  };
  // Any other value counts as kFromStart.
  enum Offset { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };
  enum MapMode { kMapReadOnly = 0, kMapReadWrite = 1, kMapPrivate = 2 };

  virtual long long Position() = 0;
  virtual IKTFileChannel* Position(long long offset, Offset whence) = 0;
  virtual long long Size() = 0;
  virtual IKTFileChannel* Truncate(long long length) = 0;

  // Opens the file; read-write when both kRead and kWrite are set, write-only for kWrite alone,
  // read-only otherwise. New files get permission bits 0666 before the umask.
  static base::KTRef<IKTFileChannel> Create(data::IKTString* path, int mode);
  // An autoreleased mapping of `length` bytes from `offset` of the file.
  data::IKTData* Map(MapMode mode, long long offset, size_t length);

 protected:
  IKTFileChannel() {}
};

}  // namespace io
}  // namespace ktfoundation
