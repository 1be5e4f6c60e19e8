#include "foundation/io/IKTFile.h"

#include <fcntl.h>
#include <fts.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/KTAssert.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTDataBuilder.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/impl/descriptor_io.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/IKTDate.h"

namespace ktfoundation {
namespace io {

using base::KTAssert;
using data::IKTData;
using data::IKTString;
using posix::Posix;
using system::PosixError;

data::IKTString* IKTFile::kSeparator = KTSTR("/");

namespace {

constexpr unsigned short kFolderMode = 0777;
constexpr unsigned short kFileMode = 0666;
// Files this large do not fit the library's byte blocks.
constexpr long long kLargestFile = 0x7FFFFFFFLL;

const char* Utf8(IKTString* path) { return Posix::Text(path); }

// A block of `size` bytes filled from the descriptor; shorter when the file ends first.
IKTData* ReadBlock(int fd, size_t size) {
  if (size >= IKTData::kLargeBlock) {
    base::IKTAllocator* pages = base::IKTAllocator::VM_Allocator();
    void* bytes = pages->Allocate(size);
    size_t length;
    try {
      length = impl::ReadUpTo(fd, bytes, size);
    } catch (...) {
      pages->Deallocate(bytes);
      throw;
    }
    return IKTData::Wrap(bytes, length, pages);
  }
  impl::KTDataBuilder builder;
  builder.block = base::KTMalloc::Malloc(size + 16);
  builder.capacity = static_cast<uint32_t>(size);
  const size_t length = impl::ReadUpTo(fd, builder.DataBytes(), size);
  return builder.ToData(static_cast<uint32_t>(length));
}

// Closes the walk on every way out; a failure to close ends the process.
struct FtsWalk {
  FtsWalk(FTS* opened, const char* caller) : walk(opened), where(caller) {}
  ~FtsWalk() {
    impl::KTProtector::Guard(where, [this] { Posix::Fts_close(walk); });
  }
  FtsWalk(const FtsWalk&) = delete;
  FtsWalk& operator=(const FtsWalk&) = delete;

  FTS* walk;
  const char* where;
};

}  // namespace

bool IKTFile::Exists(IKTString* path) { return Posix::Exists(Utf8(path)); }

bool IKTFile::IsDirectory(IKTString* path) {
  struct stat record;
  if (stat(Utf8(path), &record) == -1) {
    const int code = errno;
    if (code == ENOENT) return false;
    PosixError::Throw(code, "stat('%@') failed", path);
  }
  return S_ISDIR(record.st_mode);
}

IKTData* IKTFile::Read(IKTString* path, bool lock) {
  impl::ScopedDescriptor file(Posix::Open(Utf8(path), O_RDONLY | O_CLOEXEC, kFileMode));
  if (lock) Posix::FLock(file.Get(), LOCK_SH);
  const long long size = Posix::Fstat(file.Get()).st_size;
  if (size > kLargestFile) {
    base::IKTException::Throw("File '%@' too large (size=%lld)", path, size);
  }
  return ReadBlock(file.Get(), static_cast<size_t>(size));
}

void IKTFile::Write(IKTString* path, IKTData* data, bool lock) {
  KTAssert::CheckNotNull(data);
  // A locked write empties the file only once it holds the lock, so that a locked reader never
  // sees it emptied.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (lock ? 0 : O_TRUNC);
  impl::ScopedDescriptor file(Posix::Open(Utf8(path), flags, kFileMode));
  if (lock) {
    Posix::FLock(file.Get(), LOCK_EX);
    Posix::Ftruncate(file.Get(), 0);
  }
  // The path may name a pipe, which must not raise SIGPIPE either.
  const impl::DescriptorKind kind = impl::KindOf(Posix::Fstat(file.Get()));
  impl::WriteAll(file.Get(), data->BytePtr(), data->Length(), kind);
}

void IKTFile::MkDir(IKTString* path) { Posix::Mkdir(Utf8(path), kFolderMode); }

void IKTFile::MkDirs(IKTString* path) {
  if (IsDirectory(path)) return;
  char buffer[Posix::kPathBufferSize];
  Posix::Makepath(path, buffer);
  size_t length = strlen(buffer);
  while (length > 1 && buffer[length - 1] == '/') buffer[--length] = '\0';
  size_t at = 0;
  while (at < length && buffer[at] == '/') ++at;
  for (; at < length; ++at) {
    if (buffer[at] != '/') continue;
    buffer[at] = '\0';
    if (mkdir(buffer, kFolderMode) == -1 && errno != EEXIST) {
      PosixError::Throw(errno, "mkdir('%s') failed", buffer);
    }
    buffer[at] = '/';
  }
  // Another process may make the same folder meanwhile (render processes set up one log folder
  // together); only an entry that is not a folder is an error then.
  if (mkdir(buffer, kFolderMode) == -1) {
    const int code = errno;
    if (code == EEXIST && IsDirectory(path)) return;
    PosixError::Throw(code, "mkdir('%s', %d) failed", buffer, static_cast<int>(kFolderMode));
  }
}

void IKTFile::Delete(IKTString* path) { Posix::Unlink(Utf8(path)); }

bool IKTFile::TryDelete(IKTString* path) { return unlink(Utf8(path)) == 0; }

void IKTFile::Rename(IKTString* from, IKTString* to) {
  KTAssert::CheckNotNull(to);
  Posix::Rename(Utf8(from), Utf8(to));
}

void IKTFile::Hardlink(IKTString* existing, IKTString* newName) {
  KTAssert::CheckNotNull(newName);
  Posix::Link(Utf8(existing), Utf8(newName));
}

void IKTFile::Junction(IKTString* target, IKTString* link) {
  KTAssert::CheckNotNull(link);
  char resolved[Posix::kPathBufferSize];
  Posix::Realpath(Utf8(target), resolved);
  Posix::Stat(resolved);
  Posix::Symlink(resolved, Utf8(link));
}

IKTString* IKTFile::ReadJunction(IKTString* path) {
  char text[Posix::kPathBufferSize];
  const int length = Posix::Readlink(Utf8(path), text, sizeof text);
  return IKTString::UTF8String(text, static_cast<size_t>(length));
}

bool IKTFile::IsJunction(IKTString* path) {
  struct stat record;
  return lstat(Utf8(path), &record) == 0 && S_ISLNK(record.st_mode);
}

void IKTFile::RemoveJunction(IKTString* path) { Posix::Unlink(Utf8(path)); }

util::IKTDate* IKTFile::ModDate(IKTString* path) {
  const timespec changed = posix::Portable::ModificationTime(Posix::Stat(Utf8(path)));
  return util::IKTDate::Date(static_cast<double>(changed.tv_sec) +
                             static_cast<double>(changed.tv_nsec) * 1e-9);
}

data::IKTMutableList* IKTFile::ListChildren(IKTString* path) {
  data::IKTMutableList* names = data::IKTMutableList::List(0);
  char buffer[Posix::kPathBufferSize];
  Posix::Makepath(path, buffer);
  if (!IsDirectory(path)) {
    PosixError::Throw(ENOTDIR, "ListChildren: '%s' is not a directory", buffer);
  }
  char* const roots[] = {buffer, nullptr};
  // Without changing the process's working folder: other threads use it meanwhile, and the walk
  // would keep a descriptor of it open that children inherit.
  FtsWalk walk(Posix::Fts_open(roots, FTS_COMFOLLOW | FTS_NOCHDIR, nullptr), __PRETTY_FUNCTION__);
  Posix::Fts_read(walk.walk);
  for (FTSENT* child = Posix::Fts_children(walk.walk, FTS_NAMEONLY); child != nullptr;
       child = child->fts_link) {
    names->Add(IKTString::UTF8String(child->fts_name, child->fts_namelen));
  }
  return names;
}

}  // namespace io
}  // namespace ktfoundation
