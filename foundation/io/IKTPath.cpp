#include "foundation/io/IKTPath.h"

#include <cerrno>
#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/KTSysError.h"

namespace ktfoundation {
namespace io {

using base::KTAssert;
using data::IKTString;
using posix::Posix;

namespace {

IKTString* Separator() { return KTSTR("/"); }

// The length left once trailing '/' units are dropped.
int32_t WithoutTrailingSlashes(IKTString* path) {
  int32_t end = path->Length();
  while (end > 0 && path->Get(end - 1) == '/') --end;
  return end;
}

// The index of the last '/' before `end`, or -1.
int32_t LastSlash(IKTString* path, int32_t end) {
  for (int32_t i = end - 1; i >= 0; --i) {
    if (path->Get(i) == '/') return i;
  }
  return -1;
}

// The path's UTF-8 bytes without trailing '/' (the first byte always stays); answers the length.
size_t TrimmedBytes(IKTString* path, char* buffer) {
  Posix::Makepath(path, buffer);
  size_t length = strlen(buffer);
  while (length > 1 && buffer[length - 1] == '/') buffer[--length] = '\0';
  return length;
}

}  // namespace

IKTString* IKTPath::Filename(IKTString* path) {
  KTAssert::CheckNotNull(path);
  const int32_t end = WithoutTrailingSlashes(path);
  if (end == 0) return IKTString::String();
  return path->SubString(LastSlash(path, end) + 1, end);
}

IKTString* IKTPath::Concat(IKTString* first, IKTString* second) {
  KTAssert::CheckNotNull(first);
  KTAssert::CheckNotNull(second);
  if (first->IsEmpty() || second->HasPrefix(Separator())) return second->Copy().AutoRelease();
  if (first->HasSuffix(Separator())) return first->Concat(second);
  return IKTString::Format("%@/%@", first, second);
}

IKTString* IKTPath::Directory(IKTString* path) {
  KTAssert::CheckNotNull(path);
  if (path->IsEmpty()) return IKTString::String();
  const int32_t end = WithoutTrailingSlashes(path);
  if (end == 0) return Separator();
  const int32_t slash = LastSlash(path, end);
  if (slash < 0) return IKTString::String();
  if (slash == 0) return Separator();
  return path->SubString(0, slash);
}

IKTString* IKTPath::Extension(IKTString* path) {
  char buffer[Posix::kPathBufferSize];
  for (size_t i = TrimmedBytes(path, buffer); i > 0; --i) {
    const char byte = buffer[i - 1];
    if (byte == '/') return nullptr;
    if (byte == '.') return IKTString::UTF8String(buffer + i);
  }
  return nullptr;
}

IKTString* IKTPath::AppendExtension(IKTString* path, IKTString* extension) {
  KTAssert::CheckNotNull(extension);
  char buffer[Posix::kPathBufferSize];
  const size_t length = TrimmedBytes(path, buffer);
  return IKTString::Format("%@.%@", IKTString::UTF8String(buffer, length), extension);
}

IKTString* IKTPath::DeleteExtension(IKTString* path) {
  char buffer[Posix::kPathBufferSize];
  size_t length = TrimmedBytes(path, buffer);
  for (size_t i = length; i > 0; --i) {
    const char byte = buffer[i - 1];
    if (byte == '/') break;
    if (byte == '.') {
      length = i - 1;
      break;
    }
  }
  return IKTString::UTF8String(buffer, length);
}

IKTString* IKTPath::AbsolutePath(IKTString* path) {
  KTAssert::CheckNotNull(path);
  char buffer[Posix::kPathBufferSize];
  try {
    Posix::Realpath(Posix::Text(path), buffer);
    return IKTString::UTF8String(buffer);
  } catch (const system::KTSysError& e) {
    if (e.Code() != ENOENT) throw;
  }
  Posix::Getcwd(buffer, sizeof buffer);
  return Concat(IKTString::UTF8String(buffer), path);
}

}  // namespace io
}  // namespace ktfoundation
