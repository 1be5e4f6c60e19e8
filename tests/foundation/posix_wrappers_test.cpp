// The system-call wrappers: results, and the message and class of every wrapper's failure.
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/base/KTException.h"
#include "foundation/base/KTUnsupportedOperation.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/KTFileExists.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/KTSysError.h"
#include "foundation/system/PosixError.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using posix::Posix;
using system::KTSysError;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;

// Gives the text a KTSysError is expected to carry: Form("dup(-1) failed", EBADF) is "dup(-1)
// failed <9: Bad file descriptor>" on Linux. The code must be a known one, since strerrordesc_np
// answers null otherwise.
std::string Form(const std::string& text, int code) {
  return text + " <" + std::to_string(code) + ": " + strerrordesc_np(code) + ">";
}

// For calls whose message leaves out the arguments: FormA("close", EBADF) starts with "close()
// failed".
std::string FormA(const std::string& call, int code) { return Form(call + "() failed", code); }

// The loader's own text for a symbol it does not know.
std::string DlsymError(const char* symbol) {
  // Clears any older loader error, so that the text returned below belongs to this lookup. The
  // symbol must really be unknown: after a successful lookup dlerror returns null, which cannot
  // become a string.
  dlerror();
  dlsym(RTLD_DEFAULT, symbol);
  return dlerror();
}

// What a wrapper raised: the class, the code (0 for a plain KTException) and the message.
struct Raised {
  std::string type;
  int code = 0;
  std::string message;
};

Raised Raise(const std::function<void()>& call) {
  // Stays as it is when the call returns normally, so a missing exception shows up as a wrong type
  // in the comparison.
  Raised raised{"<nothing raised>", 0, ""};
  try {
    call();
  } catch (const KTSysError& e) {
    // The file classes arrive here too, since they carry an error code. ClassName() names the
    // object's real class, which is how the table tells KTFileNotFound and KTFileExists from a
    // plain KTSysError.
    raised = {Text(e.ClassName()), e.Code(), Text(e.What())};
    // Checked here so that every failure with a code that passes through this helper has its
    // domain verified, not just its code and text.
    EXPECT_EQ(e.Domain(), system::PosixError::kDomain);
  } catch (const base::KTException& e) {
    raised = {Text(e.ClassName()), 0, Text(e.What())};
  }
  return raised;
}

// A fresh folder with a file "file" and a folder "folder", removed at the end.
class PosixTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/posix_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The temporary stream is closed at the end of the statement, so the four bytes are in the
    // file before a test opens it.
    std::ofstream(Path("file")) << "text";
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
  }
  void TearDown() override {
    // Also removes whatever a test left behind, such as the nested folders and links of the long
    // path test.
    ASSERT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0);
    PoolTest::TearDown();
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  std::string root_;
};

TEST_F(PosixTest, FailuresCarryTheirMessageAndClass) {
  const std::string missing = Path("missing");
  // Goes through a regular file as if it were a folder, which gives ENOTDIR and not ENOENT.
  const std::string under = Path("file/child");
  const std::string file = Path("file");
  const std::string folder = Path("folder");
  // The class follows from the error code: in this table ENOENT and ENOTDIR give the not-found
  // class, EEXIST gives the exists class and the other codes give plain KTSysError. The kind of
  // call does not matter, so an unknown sysctl name is a file not found as well.
  const char* kNotFound = "ktfoundation::io::KTFileNotFound";
  const char* kExists = "ktfoundation::io::KTFileExists";
  const char* kSys = "ktfoundation::system::KTSysError";
  struct Case {
    const char* name;
    std::function<void()> call;
    Raised expected;
  };
  // Numbers appear in the messages in decimal, apart from the addresses and lengths of the memory
  // calls, which are in hex. The mode 0755 thus reads 493 (7*64 + 5*8 + 5). The addresses ending
  // in 1 are not on a page boundary, which is what makes madvise and munmap refuse them.
  const Case cases[] = {
      {"dup", [] { Posix::Dup(-1); }, {kSys, EBADF, Form("dup(-1) failed", EBADF)}},
      {"dup2", [] { Posix::Dup2(-1, 5); }, {kSys, EBADF, Form("dup2(-1, 5) failed", EBADF)}},
      {"flock",
       [] { Posix::FLock(-1, LOCK_EX); },
       {kSys, EBADF, Form("flock(-1, " + std::to_string(LOCK_EX) + ") failed", EBADF)}},
      {"fsync", [] { Posix::FSync(-1); }, {kSys, EBADF, Form("fsync(-1) failed", EBADF)}},
      {"fcntl",
       [] { Posix::Fcntl(-1, F_GETFL, 0); },
       {kSys, EBADF, Form("fcntl(-1, " + std::to_string(F_GETFL) + ", 0) failed", EBADF)}},
      {"close", [] { Posix::Close(-1); }, {kSys, EBADF, FormA("close", EBADF)}},
      {"open",
       [&] { Posix::Open(missing.c_str(), O_RDONLY, 0); },
       {kNotFound, ENOENT,
        Form("open('" + missing + "', " + std::to_string(O_RDONLY) + ") failed", ENOENT)}},
      {"lseek", [] { Posix::Lseek(-1, 0, SEEK_SET); }, {kSys, EBADF, FormA("lseek", EBADF)}},
      {"ftruncate", [] { Posix::Ftruncate(-1, 0); }, {kSys, EBADF, FormA("ftruncate", EBADF)}},
      {"socketpair",
       [] {
         // Internet sockets cannot be made in connected pairs, hence EOPNOTSUPP; the two variables
         // are never filled.
         int a, b;
         Posix::Socketpair(a, b, AF_INET, SOCK_STREAM, 0);
       },
       {kSys, EOPNOTSUPP, FormA("socketpair", EOPNOTSUPP)}},
      {"read",
       [] {
         char byte;
         Posix::Read(-1, &byte, 1);
       },
       {kSys, EBADF, FormA("read", EBADF)}},
      {"write", [] { Posix::Write(-1, "x", 1); }, {kSys, EBADF, FormA("write", EBADF)}},
      {"link",
       [&] { Posix::Link(missing.c_str(), Path("to").c_str()); },
       {kNotFound, ENOENT, Form("link('" + missing + "', '" + Path("to") + "') failed", ENOENT)}},
      {"symlink",
       [&] { Posix::Symlink("target", file.c_str()); },
       {kExists, EEXIST, Form("symlink('target', '" + file + "') failed", EEXIST)}},
      {"readlink",
       [&] {
         // The path names a regular file and not a link, so the call fails with EINVAL whatever
         // the buffer's size.
         char buffer[16];
         Posix::Readlink(file.c_str(), buffer, sizeof buffer);
       },
       {kSys, EINVAL, Form("readlink('" + file + "') failed", EINVAL)}},
      {"unlink",
       [&] { Posix::Unlink(missing.c_str()); },
       {kNotFound, ENOENT, Form("unlink('" + missing + "') failed", ENOENT)}},
      {"rename",
       [&] { Posix::Rename(missing.c_str(), file.c_str()); },
       {kNotFound, ENOENT, Form("rename('" + missing + "', '" + file + "') failed", ENOENT)}},
      {"stat",
       [&] { Posix::Stat(missing.c_str()); },
       {kNotFound, ENOENT, Form("stat('" + missing + "') failed", ENOENT)}},
      {"lstat",
       [&] { Posix::Lstat(missing.c_str()); },
       {kNotFound, ENOENT, Form("lstat('" + missing + "') failed", ENOENT)}},
      {"fstat", [] { Posix::Fstat(-1); }, {kSys, EBADF, Form("fstat('-1') failed", EBADF)}},
      {"exists under a file",
       [&] { Posix::Exists(under.c_str()); },
       {kNotFound, ENOTDIR, Form("stat('" + under + "') failed", ENOTDIR)}},
      {"realpath",
       [&] {
         char resolved[Posix::kPathBufferSize];
         Posix::Realpath(missing.c_str(), resolved);
       },
       {kNotFound, ENOENT, Form("realpath('" + missing + "') failed", ENOENT)}},
      {"statfs",
       [&] { Posix::Statfs(missing.c_str()); },
       {kNotFound, ENOENT, Form("statfs('" + missing + "') failed", ENOENT)}},
      {"mkdir",
       [&] { Posix::Mkdir(folder.c_str(), 0755); },
       {kExists, EEXIST, Form("mkdir('" + folder + "', 493) failed", EEXIST)}},
      {"rmdir",
       [&] { Posix::Rmdir(missing.c_str()); },
       {kNotFound, ENOENT, Form("rmdir('" + missing + "') failed", ENOENT)}},
      {"chdir",
       [&] { Posix::Chdir(missing.c_str()); },
       {kNotFound, ENOENT, Form("chdir('" + missing + "') failed", ENOENT)}},
      {"getcwd",
       [] {
         // One byte cannot hold even "/" and its NUL, so the result is ERANGE in any working
         // directory.
         char buffer[1];
         Posix::Getcwd(buffer, sizeof buffer);
       },
       {kSys, ERANGE, FormA("getcwd", ERANGE)}},
      {"chroot",
       [&] { Posix::Chroot(missing.c_str()); },
       {kNotFound, ENOENT, Form("chroot('" + missing + "') failed", ENOENT)}},
      {"opendir",
       [&] { Posix::Opendir(file.c_str()); },
       {kNotFound, ENOTDIR, Form("opendir('" + file + "') failed", ENOTDIR)}},
      {"fts_open",
       [] {
         char empty[] = "";
         char* paths[] = {empty, nullptr};
         Posix::Fts_open(paths, FTS_PHYSICAL, nullptr);
       },
       {kNotFound, ENOENT, Form("fts_open('') failed", ENOENT)}},
      {"fts_read of a missing root",
       [&] {
         char* paths[] = {const_cast<char*>(missing.c_str()), nullptr};
         // Opening succeeds although the root is missing; the error comes out of the first read.
         FTS* walk = Posix::Fts_open(paths, FTS_PHYSICAL, nullptr);
         try {
           Posix::Fts_read(walk);
         } catch (...) {
           // The walk is closed before the exception goes on, as nothing else would release it.
           Posix::Fts_close(walk);
           throw;
         }
       },
       {kNotFound, ENOENT, FormA("fts_read", ENOENT)}},
      {"setenv",
       [] { Posix::Setenv("A=B", "x", 1); },
       {kSys, EINVAL, Form("setenv('A=B', 'x') failed", EINVAL)}},
      {"execve",
       [&] {
         // An argument list with nothing but its end mark, used for the environment too. The
         // missing path makes the call return; a successful one would replace the test process.
         char* argv[] = {nullptr};
         Posix::Execve(missing.c_str(), argv, argv);
       },
       {kNotFound, ENOENT, Form("execve('" + missing + "') failed", ENOENT)}},
      {"mmap",
       [] { Posix::Mmap(nullptr, 0, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0); },
       {kSys, EINVAL, FormA("mmap", EINVAL)}},
      {"madvise",
       [] { Posix::Madvise(reinterpret_cast<char*>(0x1001), 0x10, MADV_NORMAL); },
       {kSys, EINVAL, Form("madvise(0x1001, 0x10, 0) failed", EINVAL)}},
      {"madvise with a 64-bit address",
       [] { Posix::Madvise(reinterpret_cast<char*>(0x7f0000001001), 0x10, MADV_NORMAL); },
       {kSys, EINVAL, Form("madvise(0x7f0000001001, 0x10, 0) failed", EINVAL)}},
      {"munmap",
       [] { Posix::Munmap(reinterpret_cast<char*>(0x1001), 0x10); },
       {kSys, EINVAL, Form("munmap(0x1001, 0x10) failed", EINVAL)}},
      {"sysctlbyname",
       [] {
         int value;
         Posix::Sysctl("hw.nosuchname", &value, sizeof value);
       },
       {kNotFound, ENOENT, Form("sysctlbyname('hw.nosuchname') failed", ENOENT)}},
      {"dlopen",
       [] { Posix::Dlopen("/nonexistent/library.so", RTLD_NOW); },
       {"ktfoundation::base::KTException", 0,
        "dlopen('/nonexistent/library.so') failed: /nonexistent/library.so: cannot open shared "
        "object file: No such file or directory"}},
      {"dlsym",
       [] { Posix::Dlsym("tav_no_such_symbol"); },
       {"ktfoundation::base::KTException", 0,
        "dlsym('tav_no_such_symbol') failed: " + DlsymError("tav_no_such_symbol")}},
      {"executable path into too small a buffer",
       [] {
         // Two bytes are too few for the path. This failure has no errno, so it is a plain
         // KTException with code 0.
         char buffer[2];
         unsigned long size = sizeof buffer;
         Posix::NSGetExecutablePath(buffer, &size);
       },
       {"ktfoundation::base::KTException", 0, "_NSGetExecutablePath() failed"}},
  };
  for (const Case& c : cases) {
    const Raised raised = Raise(c.call);
    EXPECT_EQ(raised.type, c.expected.type) << c.name;
    EXPECT_EQ(raised.code, c.expected.code) << c.name;
    EXPECT_EQ(raised.message, c.expected.message) << c.name;
  }
}

TEST_F(PosixTest, KernelEventQueuesAreNotOfferedHere) {
  EXPECT_THROW(Posix::Kqueue(), base::KTUnsupportedOperation);
  struct kevent change;
  EV_SET(&change, 0, EVFILT_READ, EV_ADD, 0, 0, nullptr);
  // The two forms of Kevent differ in the type of the pointer, a change or a timeout, and both
  // must refuse. Descriptor 3 need not exist, as the refusal does not depend on it.
  EXPECT_THROW(Posix::Kevent(3, &change), base::KTUnsupportedOperation);
  const timespec timeout = {0, 0};
  EXPECT_THROW(Posix::Kevent(3, &timeout), base::KTUnsupportedOperation);
  // The message has no code in angle brackets, because no system call was made.
  EXPECT_EQ(Raise([] { Posix::Kqueue(); }).message, "kqueue() is not available on this system");
}

TEST_F(PosixTest, DescriptorsAndFiles) {
  const std::string file = Path("file");
  const int fd = Posix::Open(file.c_str(), O_RDWR, 0);
  EXPECT_EQ(Posix::Fstat(fd).st_size, 4);
  char text[8] = {};
  // Eight bytes are asked for and four exist: a short read is a result and not a failure. The
  // zeroed array supplies the NUL for the comparison below.
  EXPECT_EQ(Posix::Read(fd, text, sizeof text), 4);
  EXPECT_STREQ(text, "text");
  // From offset 1 the two bytes "EX" replace "ex", which turns "text" into "tEXt". Cutting it to 3
  // bytes leaves the "tEX" that is read back below.
  EXPECT_EQ(Posix::Lseek(fd, 1, SEEK_SET), 1);
  EXPECT_EQ(Posix::Write(fd, "EX", 2), 2);
  Posix::Ftruncate(fd, 3);
  EXPECT_EQ(Posix::FSync(fd), 0);
  EXPECT_EQ(Posix::FLock(fd, LOCK_EX), 0);
  const int copy = Posix::Dup(fd);
  // Replaces the open copy under the same number, so there is still one descriptor to close.
  EXPECT_EQ(Posix::Dup2(fd, copy), copy);
  // A descriptor made by Dup2 is left without close-on-exec, so a program started later inherits
  // it.
  EXPECT_EQ(Posix::Fcntl(copy, F_GETFD, 0) & FD_CLOEXEC, 0);
  EXPECT_EQ(Posix::Close(copy), 0);
  // Unlike Dup, this one answers -1 for a bad descriptor and does not raise.
  EXPECT_EQ(Posix::TryDup(-1), -1);
  EXPECT_EQ(Posix::Close(fd), 0);
  EXPECT_EQ(Posix::Stat(file.c_str()).st_size, 3);
  std::string content;
  std::getline(std::ifstream(file), content);
  EXPECT_EQ(content, "tEX");

  EXPECT_TRUE(Posix::Exists(file.c_str()));
  // A missing name is an ordinary false. A path that runs through a regular file raises instead,
  // as the failure table shows.
  EXPECT_FALSE(Posix::Exists(Path("missing").c_str()));
  Posix::Link(file.c_str(), Path("hard").c_str());
  // Two names now lead to the same file. Renaming and then unlinking the second leaves the first
  // as it was.
  EXPECT_EQ(Posix::Stat(file.c_str()).st_nlink, 2u);
  Posix::Rename(Path("hard").c_str(), Path("moved").c_str());
  Posix::Unlink(Path("moved").c_str());
  Posix::Mkdir(Path("made").c_str(), 0700);
  // The mask drops the file type bits and keeps the permissions. The usual umasks take nothing
  // from 0700, so the mode comes back whole.
  EXPECT_EQ(Posix::Stat(Path("made").c_str()).st_mode & 0777, 0700u);
  EXPECT_EQ(Posix::Rmdir(Path("made").c_str()), 0);
  EXPECT_GT(Posix::Statfs(root_.c_str()).f_bsize, 0);

  int readEnd, writeEnd;
  Posix::Pipe(readEnd, writeEnd);
  EXPECT_EQ(Posix::Write(writeEnd, "p", 1), 1);
  EXPECT_EQ(Posix::Read(readEnd, text, 1), 1);
  Posix::Close(readEnd);
  Posix::Close(writeEnd);
  int first, second;
  Posix::Socketpair(first, second, AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(Posix::Write(first, "s", 1), 1);
  EXPECT_EQ(Posix::Read(second, text, 1), 1);
  Posix::Close(first);
  Posix::Close(second);
}

TEST_F(PosixTest, LinksAndResolvedPathsLongerThanTheBufferAreRefused) {
  // Folders of 200 characters nest to a path far beyond 1024 bytes, which Linux allows.
  std::string deep = root_;
  // 200 characters stay below the 255 that Linux allows for one name. Six levels add 6 * 201 =
  // 1206 bytes to the 22 of the root folder, 1228 in all, which is still below PATH_MAX.
  const std::string segment(200, 'd');
  for (int i = 0; i < 6; ++i) {
    deep += "/" + segment;
    Posix::Mkdir(deep.c_str(), 0755);
  }
  char resolved[Posix::kPathBufferSize];
  const Raised tooLong = Raise([&] { Posix::Realpath(deep.c_str(), resolved); });
  EXPECT_EQ(tooLong.type, "ktfoundation::system::KTSysError");
  EXPECT_EQ(tooLong.code, ENAMETOOLONG);
  EXPECT_EQ(tooLong.message, Form("path too long: '" + deep + "'", ENAMETOOLONG));

  Posix::Realpath((root_ + "/folder/../file").c_str(), resolved);
  // realpath needs room for PATH_MAX bytes. Its answer is the yardstick, and not root_ itself,
  // because /tmp may be a link on some systems.
  char expected[PATH_MAX];
  ASSERT_NE(realpath(Path("file").c_str(), expected), nullptr);
  EXPECT_STREQ(resolved, expected);

  const std::string link = Path("link");
  Posix::Symlink(deep.c_str(), link.c_str());
  char buffer[Posix::kPathBufferSize];
  const Raised cut = Raise([&] { Posix::Readlink(link.c_str(), buffer, sizeof buffer); });
  EXPECT_EQ(cut.code, ENAMETOOLONG);
  // The message shows the link's whole target, neither the link's own path nor just the part that
  // fitted into the buffer.
  EXPECT_EQ(cut.message, Form("path too long: '" + deep + "'", ENAMETOOLONG));

  // A text of exactly the buffer's size fits (readlink writes no NUL); one byte more does not.
  Posix::Unlink(link.c_str());
  // The target need not exist; a symbolic link merely stores the text, here eight bytes.
  Posix::Symlink("12345678", link.c_str());
  char eight[8];
  EXPECT_EQ(Posix::Readlink(link.c_str(), eight, sizeof eight), 8);
  EXPECT_EQ(std::string(eight, 8), "12345678");
  char seven[7];
  // Eight bytes do not fit into seven. The system call would quietly cut the text, so the wrapper
  // has to notice this and raise.
  EXPECT_EQ(Raise([&] { Posix::Readlink(link.c_str(), seven, sizeof seven); }).code, ENAMETOOLONG);
}

TEST_F(PosixTest, MakepathTakesAtMost1023BytesOfUtf8) {
  char buffer[Posix::kPathBufferSize];
  // 1023 bytes and the closing NUL make 1024, the longest path that is accepted.
  const std::string fits(1023, 'a');
  Posix::Makepath(Str(fits.c_str()), buffer);
  EXPECT_EQ(std::string(buffer), fits);

  const std::string plain(1024, 'a');
  // 1022 bytes and a two-byte "é": 1024 bytes of UTF-8 from 1023 characters.
  const std::string wide = std::string(1022, 'a') + "\xc3\xa9";
  // Both texts have 1024 bytes but differ in their number of characters. Refusing both shows that
  // the limit counts encoded bytes.
  for (const std::string& text : {plain, wide}) {
    const Raised raised = Raise([&] { Posix::Makepath(Str(text.c_str()), buffer); });
    EXPECT_EQ(raised.type, "ktfoundation::system::KTSysError");
    EXPECT_EQ(raised.code, ENAMETOOLONG);
    EXPECT_EQ(raised.message, Form("path too long: '" + text + "'", ENAMETOOLONG));
  }
  Posix::Makepath(Str("/tmp/\xc3\xa9"), buffer);
  EXPECT_STREQ(buffer, "/tmp/\xc3\xa9");
}

TEST_F(PosixTest, DirectoryStreamsAndTreeWalks) {
  std::ofstream(Path("folder/inner")) << "x";
  DIR* stream = Posix::Opendir(Path("folder").c_str());
  // A set, because the order in which a directory lists its entries is not defined.
  std::set<std::string> names;
  // Readdir fills this record and answers false at the end of the directory, so the name is copied
  // out before the next call overwrites it.
  struct dirent entry;
  while (Posix::Readdir(stream, &entry)) names.insert(entry.d_name);
  closedir(stream);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "inner"}));

  char* paths[] = {const_cast<char*>(root_.c_str()), nullptr};
  // FTS_PHYSICAL reports links themselves and does not follow them; FTS_NOCHDIR keeps the walk
  // from changing the process's working directory.
  FTS* walk = Posix::Fts_open(paths, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
  // glibc's fts leaks the root list when fts_children comes before the first fts_read.
  ASSERT_EQ(std::string(Posix::Fts_read(walk)->fts_path), root_);
  std::set<std::string> children;
  // Called right after the root was read, so it lists the root's own entries as a chain through
  // fts_link. With FTS_NAMEONLY just the names in the chain may be relied on.
  for (FTSENT* child = Posix::Fts_children(walk, FTS_NAMEONLY); child != nullptr;
       child = child->fts_link) {
    children.insert(child->fts_name);
  }
  EXPECT_EQ(children, (std::set<std::string>{"file", "folder"}));
  // The root goes in by hand, because the read above has already returned it.
  std::set<std::string> visited{root_};
  while (FTSENT* found = Posix::Fts_read(walk)) {
    // A folder is returned twice, before its contents and, as FTS_DP, after them. The second visit
    // is passed over.
    if (found->fts_info != FTS_DP) visited.insert(found->fts_path);
  }
  EXPECT_EQ(Posix::Fts_close(walk), 0);
  EXPECT_EQ(visited,
            (std::set<std::string>{root_, Path("file"), Path("folder"), Path("folder/inner")}));
}

TEST_F(PosixTest, ProcessInformation) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> expected;
  // The kernel ends each argument with a NUL, so splitting there yields the arguments one by one,
  // including empty ones.
  for (std::string argument; std::getline(in, argument, '\0');) expected.push_back(argument);
  ASSERT_EQ(Posix::NSGetArgc(), static_cast<int>(expected.size()));
  EXPECT_STREQ(Posix::NSGetArgv()[0], expected[0].c_str());

  Posix::Setenv("TAV_POSIX_TEST", "1", 1);
  bool found = false;
  // The array is fetched after Setenv, because adding a variable may move it to a new place.
  for (char** e = Posix::GetEnviron(); *e != nullptr; ++e) {
    found = found || std::strcmp(*e, "TAV_POSIX_TEST=1") == 0;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(Posix::GetEnviron(), Posix::NSGetEnviron());
  unsetenv("TAV_POSIX_TEST");

  char path[PATH_MAX];
  unsigned long size = sizeof path;
  Posix::NSGetExecutablePath(path, &size);
  // readlink writes no NUL. The zeroed array and the byte held back from the size provide it.
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_STREQ(path, self);
  EXPECT_EQ(size, sizeof path) << "the size is only changed when it is too small";

  int cpus = 0;
  // The result is the number of bytes stored, not the value itself.
  EXPECT_EQ(Posix::Sysctl("hw.ncpu", &cpus, sizeof cpus), sizeof cpus);
  // Compared with the configured processors, which can be more than those online.
  EXPECT_EQ(cpus, static_cast<int>(sysconf(_SC_NPROCESSORS_CONF)));

  // Without a handle the search covers what the process has already loaded; the form used below
  // looks in one library.
  EXPECT_NE(Posix::Dlsym("malloc"), nullptr);
  void* library = Posix::Dlopen("libm.so.6", RTLD_NOW);
  EXPECT_NE(Posix::Dlsym(library, "cos"), nullptr);
  EXPECT_EQ(Posix::Dlclose(library), 0);

  const pid_t child = Posix::Fork();
  // The child must leave at once. Otherwise it would carry on with the rest of the test as a
  // second process, and a normal exit would run the parent's exit handlers.
  if (child == 0) _exit(7);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 7);

  void* page =
      Posix::Mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Writing shows that the page is really mapped and writable, and not just that an address came
  // back.
  static_cast<char*>(page)[0] = 'x';
  EXPECT_EQ(Posix::Madvise(static_cast<char*>(page), 4096, MADV_DONTNEED), 0);
  // Comes last, as the page must not be touched after this.
  EXPECT_EQ(Posix::Munmap(static_cast<char*>(page), 4096), 0);
}

TEST_F(PosixTest, TimeConversions) {
  struct Case {
    double seconds;
    long wholeSeconds;
    long micros;
    long nanos;
  };
  // The seconds are cut towards zero and the fraction keeps the sign: -2.75 becomes -2 s and
  // -750000 µs, not -3 s and 250000 µs. For -0.25 the sign survives in the fraction alone. NaN
  // becomes zero.
  const Case cases[] = {
      {1.5, 1, 500000, 500000000},      {-0.25, 0, -250000, -250000000},
      {-2.75, -2, -750000, -750000000}, {0, 0, 0, 0},
      {std::nan(""), 0, 0, 0},
  };
  for (const Case& c : cases) {
    const timeval tv = Posix::TimeVal(c.seconds);
    EXPECT_EQ(tv.tv_sec, c.wholeSeconds) << c.seconds;
    EXPECT_EQ(tv.tv_usec, c.micros) << c.seconds;
    const timespec ts = Posix::TimeSpec(c.seconds);
    EXPECT_EQ(ts.tv_sec, c.wholeSeconds) << c.seconds;
    EXPECT_EQ(ts.tv_nsec, c.nanos) << c.seconds;
    // NaN has turned into zero and equals nothing, itself included, so there is no way back to
    // compare.
    if (!std::isnan(c.seconds)) {
      // The same name converts back: -2 + -750000 / 1000000 gives -2.75 again.
      EXPECT_DOUBLE_EQ(Posix::TimeVal(tv), c.seconds);
      EXPECT_DOUBLE_EQ(Posix::TimeSpec(ts), c.seconds);
    }
  }
  EXPECT_GT(Posix::TimeSpec(1e300).tv_sec, 0) << "saturates instead of overflowing";
  // A huge negative value must keep its sign as well, and not wrap round to a positive one.
  EXPECT_LT(Posix::TimeSpec(-1e300).tv_sec, 0);
  const double now = Posix::TimeVal(Posix::Gettimeofday());
  EXPECT_GT(now, 1.6e9);
}

// Exit code 0 when running out of descriptors raises EMFILE from each wrapper that makes one.
int OutOfDescriptors() {
  // Soft and hard limit together allow the numbers 0, 1 and 2, which the standard streams occupy.
  // An unprivileged process cannot raise the hard limit again, so this belongs in a process that
  // ends afterwards.
  const rlimit limit = {3, 3};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
  // Lowering the limit does not close descriptors that are already open, so inherited ones in this
  // range are closed by hand.
  for (int fd = 3; fd < 64; ++fd) close(fd);
  const std::function<void()> calls[] = {
      [] { Posix::Dup(0); },
      [] {
        int a, b;
        Posix::Pipe(a, b);
      },
      [] {
        int a, b;
        Posix::Socketpair(a, b, AF_UNIX, SOCK_STREAM, 0);
      },
  };
  const std::string expected[] = {Form("dup(0) failed", EMFILE), FormA("pipe", EMFILE),
                                  FormA("socketpair", EMFILE)};
  for (int i = 0; i < 3; ++i) {
    try {
      calls[i]();
      // The exit code names the row: 20, 21 or 22 when nothing was raised, 30, 31 or 32 when the
      // code or the message was wrong.
      return 20 + i;
    } catch (const KTSysError& e) {
      if (e.Code() != EMFILE || Text(e.What()) != expected[i]) return 30 + i;
    }
  }
  return 0;
}

TEST(PosixDeathTest, RunningOutOfDescriptors) {
  KT_THREADSAFE_DEATH_TESTS();
  // The statement runs in a process of its own, so the lowered limit and the closed descriptors do
  // not reach the other tests. _exit passes the result on without running exit handlers.
  EXPECT_EXIT(
      {
        base::IKTAutoReleasePool::Create();
        _exit(OutOfDescriptors());
      },
      ::testing::ExitedWithCode(0), "");
}

// Exit code 0 when an unprivileged process is refused its identity changes.
int IdentityChangesRefused() {
  if (getuid() == 0) {
    // The order matters: once the user is changed, the process may no longer change its groups.
    // The supplementary groups and the group therefore go first, the user last.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 10;
  }
  struct Expected {
    std::function<void()> call;
    std::string message;
  };
  // Captured by reference in the table below, so it has to live until the calls have run.
  const unsigned groups[] = {0};
  // The text for Setuid has no "failed", unlike the other two, and is compared exactly.
  const Expected cases[] = {
      {[] { Posix::Setuid(0); }, Form("setuid(0)", EPERM)},
      {[] { Posix::Setgid(0); }, Form("setgid(0) failed", EPERM)},
      {[&groups] { Posix::Setgroups(1, groups); }, FormA("setgroups", EPERM)},
  };
  for (const Expected& c : cases) {
    try {
      c.call();
      // Reached when a change was allowed, which is a failure here; 30 stands for a wrong code or
      // message.
      return 20;
    } catch (const KTSysError& e) {
      if (e.Code() != EPERM || Text(e.What()) != c.message) return 30;
    }
  }
  // Setting the user the process already has is permitted without privilege, so the wrapper must
  // also be seen to succeed and return 0.
  return Posix::Setuid(getuid()) == 0 ? 0 : 40;
}

TEST(PosixDeathTest, IdentityChangesOfAnUnprivilegedProcess) {
  KT_THREADSAFE_DEATH_TESTS();
  // Run in a separate process because giving up root cannot be undone, and later tests would be
  // left without it.
  EXPECT_EXIT(
      {
        base::IKTAutoReleasePool::Create();
        _exit(IdentityChangesRefused());
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ktfoundation
