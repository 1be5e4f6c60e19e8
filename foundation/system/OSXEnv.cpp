#include "foundation/system/OSXEnv.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/StdChannel.h"
#include "foundation/io/IKTPath.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"
#include "foundation/thread/KTSynchronized.h"

namespace ktfoundation {
namespace system {

using base::KTAssert;
using data::IKTString;
using posix::Posix;

namespace {

// Calls `use` with the user database's entry for the real user, or with null when there is none.
template <typename Use>
auto WithUserEntry(Use use) {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 4096);
  passwd entry;
  passwd* found = nullptr;
  int code;
  while ((code = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  return use(code == 0 ? found : nullptr);
}

}  // namespace

OSXEnv::OSXEnv() : arguments_(nullptr) {}

int OSXEnv::ProcessId() { return getpid(); }

void OSXEnv::Redirect(IKTString* path, IKTString* mode, FILE* stream, int fd,
                      const char* streamName) {
  KTAssert::CheckNotNull(path);
  KTAssert::CheckNotNull(mode);
  const char* pathText = Posix::Text(path);
  const char* modeText = Posix::Text(mode);
  // freopen lets go of the stream's descriptor before it tries the new file: when that fails,
  // the descriptor is free for the next file the process opens, and whatever goes to the
  // standard stream lands in that file. So the file is opened first, with freopen's own mode
  // text (close-on-exec while it is not in place), and the descriptor is replaced only then.
  std::string openMode(modeText);
  // Behind the first letter: a ",ccs=" part, if any, has to stay last.
  if (!openMode.empty()) openMode.insert(1, "e");
  FILE* opened = fopen(pathText, openMode.c_str());
  int source = -1;
  int code = errno;
  if (opened != nullptr) {
    source = fcntl(fileno(opened), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    code = errno;
    fclose(opened);
  }
  if (source == -1) {
    PosixError::Throw(code, "freopen('%s', '%s', %s) failed", pathText, modeText, streamName);
  }
  flockfile(stream);
  posix::Portable::FlushLocked(stream);
  const int replaced = dup2(source, fd);
  code = errno;
  if (replaced != -1) {
    // What the stream read ahead from the old file is not the new file's.
    posix::Portable::DiscardLocked(stream);
  }
  funlockfile(stream);
  close(source);
  impl::StdChannel::Reopened(fd);
  if (replaced == -1) {
    PosixError::Throw(code, "freopen('%s', '%s', %s) failed", pathText, modeText, streamName);
  }
}

void OSXEnv::RedirectStdInput(IKTString* path, IKTString* mode) {
  Redirect(path, mode, stdin, STDIN_FILENO, "stdin");
}

void OSXEnv::RedirectStdOutput(IKTString* path, IKTString* mode) {
  Redirect(path, mode, stdout, STDOUT_FILENO, "stdout");
}

void OSXEnv::RedirectStdError(IKTString* path, IKTString* mode) {
  Redirect(path, mode, stderr, STDERR_FILENO, "stderr");
}

data::IKTList* OSXEnv::ProcessArguments() {
  thread::KTSynchronized lock(this);
  if (arguments_ == nullptr) {
    const int count = Posix::NSGetArgc();
    char** vector = Posix::NSGetArgv();
    data::IKTMutableList* list = data::IKTMutableList::List(count);
    // Argument parsers (GoogleTest's among them) may take entries out of the vector in place,
    // leaving it ended early by a null.
    for (int i = 0; i < count && vector[i] != nullptr; ++i) {
      list->Add(IKTString::UTF8String(vector[i]));
    }
    arguments_ = list->Copy().Detach();
  }
  return arguments_;
}

IKTString* OSXEnv::MainExecutable() {
  char buffer[Posix::kPathBufferSize];
  unsigned long size = sizeof buffer;
  Posix::NSGetExecutablePath(buffer, &size);
  return IKTString::UTF8String(buffer);
}

IKTString* OSXEnv::Get(IKTString* name, IKTString* fallback) {
  KTAssert::CheckNotNull(name);
  thread::KTSynchronized lock(this);
  const char* value = getenv(Posix::Text(name));
  return value != nullptr ? IKTString::UTF8String(value) : fallback;
}

void OSXEnv::Set(IKTString* name, IKTString* value) {
  KTAssert::CheckNotNull(name);
  thread::KTSynchronized lock(this);
  if (value != nullptr) {
    Posix::Setenv(Posix::Text(name), Posix::Text(value), 1);
  } else {
    unsetenv(Posix::Text(name));
  }
}

data::IKTMutableMap* OSXEnv::Snapshot() {
  thread::KTSynchronized lock(this);
  data::IKTMutableMap* map = data::IKTMutableMap::Map(0);
  for (char** entry = Posix::NSGetEnviron(); entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    const char* equals = strchr(text, '=');
    if (equals == nullptr) continue;
    map->Add(IKTString::UTF8String(text, static_cast<size_t>(equals - text)),
             IKTString::UTF8String(equals + 1));
  }
  return map;
}

IKTString* OSXEnv::WorkingDirectory() {
  char buffer[Posix::kPathBufferSize];
  Posix::Getcwd(buffer, sizeof buffer);
  return IKTString::UTF8String(buffer);
}

void OSXEnv::SetWorkingDirectory(IKTString* path) {
  KTAssert::CheckNotNull(path);
  Posix::Chdir(Posix::Text(path));
}

IKTString* OSXEnv::TempDirectory() { return Get(KTSTR("TMPDIR"), KTSTR("/tmp")); }

IKTString* OSXEnv::NullDevice() { return KTSTR("/dev/null"); }

IKTString* OSXEnv::UserName() {
  IKTString* name = WithUserEntry([](passwd* entry) -> IKTString* {
    if (entry == nullptr || entry->pw_name == nullptr || entry->pw_name[0] == '\0') return nullptr;
    return IKTString::UTF8String(entry->pw_name);
  });
  if (name != nullptr) return name;
  const char* login = getlogin();
  if (login == nullptr) KTAssert::BailNullPtr();
  return IKTString::UTF8String(login);
}

IKTString* OSXEnv::UserHome() {
  return WithUserEntry([](passwd* entry) -> IKTString* {
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') {
      return KTSTR("/var/empty");
    }
    return IKTString::UTF8String(entry->pw_dir);
  });
}

IKTString* OSXEnv::GetAppDataDirectory(IKTString* leaf) {
  return GetUserDirectory(KTSTR("Library/Application Support"), leaf);
}

IKTString* OSXEnv::GetCachesDirectory(IKTString* leaf) {
  return GetUserDirectory(KTSTR("Library/Caches"), leaf);
}

IKTString* OSXEnv::GetUserDirectory(IKTString* folder, IKTString* leaf) {
  IKTString* path = io::IKTPath::Concat(UserHome(), folder);
  return leaf != nullptr ? io::IKTPath::Concat(path, leaf) : path;
}

}  // namespace system
}  // namespace ktfoundation
