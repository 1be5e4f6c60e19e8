// Whole-file operations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/KTDiskFull.h"
#include "foundation/io/KTFileExists.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/system/KTAccessDenied.h"
#include "foundation/system/KTSysError.h"
#include "foundation/util/IKTDate.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTData;
using io::IKTFile;
using testing_support::DropRoot;
using testing_support::InheritableSince;
using testing_support::OpenDescriptors;
using testing_support::PoolTest;
using testing_support::ReadFileText;
using testing_support::RunInChild;
using testing_support::StartChild;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;
using testing_support::WaitForChild;
using testing_support::WriteFileText;

// Runs the whole-file calls of IKTFile against the real file system and checks what they did
// through plain system calls or by reading the file back, so a fault in one IKTFile call is less
// likely to hide another. Work on the umask, the working folder or the user happens in a child
// process, because that state belongs to the whole process. The lock tests put the IKTFile call in
// a child too, while the parent holds the lock and watches it wait. A child reports through its
// exit status: 0 means success, another number marks the step that failed.
class FileTest : public PoolTest {
 protected:
  data::IKTString* PathOf(const std::string& name) { return Str(folder_.Path(name).c_str()); }

  // GoogleTest builds a new fixture object for each test, so names such as "f" or "shared" can be
  // used again without meeting files of another test.
  TempDir folder_;
};

// Copies by length and not up to a NUL, so zero bytes inside the data take part in the comparison.
std::string Bytes(IKTData* data) {
  return std::string(reinterpret_cast<const char*>(data->BytePtr()), data->Length());
}

// The factor 7 alone would repeat every 256 bytes and make all blocks of 4096 bytes alike. The
// second term adds one after every 4093 bytes: byte 0 is 0, while byte 4096 is 28672 + 1, which
// leaves 1. Neighbouring blocks that were swapped or read twice therefore show up.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4093);
  return bytes;
}

// Waits until the process waits for a lock (a "->" entry of its own in /proc/locks).
bool WaitUntilBlockedOnLock(pid_t pid) {
  // The spaces on both sides keep process 123 from matching a line about 1234.
  const std::string mark = " " + std::to_string(pid) + " ";
  // The limit turns a lock that is never waited for into a failed test instead of a hang, and the
  // steady clock isn't moved by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened anew in each round, so that each look gets the current state of the locks.
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
      // Both marks must be on the same line: a process that holds a lock is listed with its number
      // too, but without the arrow.
      if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST_F(FileTest, RoundTripsOfManySizes) {
  // Covers empty, a single byte, 4096 and one byte past it, and 64 MiB. The sizes grow and the
  // file is reused, so no write here has to shorten it; the next test does that.
  for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{4097}, size_t{64} << 20}) {
    for (bool lock : {false, true}) {
      const std::string bytes = Pattern(size);
      IKTFile::Write(PathOf("data"), IKTData::Data(bytes.data(), bytes.size()), lock);
      // Checked without IKTFile::Read first, so that matching faults in writing and reading can't
      // cancel out.
      ASSERT_EQ(ReadFileText(folder_.Path("data")), bytes) << size;
      IKTData* read = IKTFile::Read(PathOf("data"), lock);
      ASSERT_EQ(read->Length(), size);
      // Compared as a truth value, so a mismatch prints the size and not up to 64 MiB of content.
      EXPECT_TRUE(Bytes(read) == bytes) << size << (lock ? " locked" : "");
    }
  }
}

TEST_F(FileTest, WriteReplacesTheWholeFile) {
  // The old content is longer on purpose: a write that didn't cut the file would leave 95 of the
  // 100 old bytes behind "short".
  WriteFileText(folder_.Path("f"), std::string(100, 'x'));
  IKTFile::Write(PathOf("f"), IKTData::Data("short", 5), false);
  EXPECT_EQ(ReadFileText(folder_.Path("f")), "short");
  // Filled again because the locked write has to shorten the file as well, here from 100 bytes to
  // 6.
  WriteFileText(folder_.Path("f"), std::string(100, 'x'));
  IKTFile::Write(PathOf("f"), IKTData::Data("locked", 6), true);
  EXPECT_EQ(ReadFileText(folder_.Path("f")), "locked");
  EXPECT_THROW(IKTFile::Write(PathOf("f"), nullptr, false), base::KTNullPtr);
  EXPECT_THROW(IKTFile::Write(nullptr, IKTData::Data("x", 1), false), base::KTNullPtr);
  EXPECT_THROW(IKTFile::Read(nullptr, false), base::KTNullPtr);
  EXPECT_THROW(IKTFile::Read(PathOf("missing"), false), io::KTFileNotFound);
  // Write creates a missing file but not a missing parent folder.
  EXPECT_THROW(IKTFile::Write(PathOf("missing/f"), IKTData::Data("x", 1), false),
               io::KTFileNotFound);
}

TEST_F(FileTest, WriteThatRunsOutOfSpaceRaisesDiskFull) {
  try {
    // On Linux this device can be opened for writing, but every write to it fails with ENOSPC, so
    // the error comes after a successful open.
    IKTFile::Write(Str("/dev/full"), IKTData::Data("x", 1), false);
    ADD_FAILURE() << "wrote to a full device";
  } catch (const io::KTDiskFull& e) {
    EXPECT_EQ(e.Code(), ENOSPC);
  }
}

TEST_F(FileTest, FilesOfTwoGibibytesAreTooLarge) {
  const std::string path = folder_.Path("huge");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // 0x80000000 is 2147483648, one more than a signed 32-bit number can hold, and the same number
  // must appear in the message below.
  ASSERT_EQ(ftruncate(fd, 0x80000000LL), 0);  // sparse: no space used
  close(fd);
  try {
    IKTFile::Read(PathOf("huge"), false);
    ADD_FAILURE() << "read a file of 2 GiB";
  } catch (const system::KTSysError&) {
    // Handlers are tried in order, so a system error has to be picked out here before the more
    // general handler below can take it.
    ADD_FAILURE() << "a system error instead of the plain exception";
  } catch (const base::KTException& e) {
    EXPECT_EQ(Text(e.What()), "File '" + path + "' too large (size=2147483648)");
  }
}

TEST_F(FileTest, NewFilesAndFoldersTakeTheirPermissionsFromTheUmask) {
  const std::string file = folder_.Path("file");
  const std::string dir = folder_.Path("dir");
  const int status = RunInChild([&] {
    // With nothing masked, the mode that was asked for shows unchanged: 0666 stays 0666, while a
    // fixed 0644 would be seen as 0644.
    umask(0);
    IKTFile::Write(Str(file.c_str()), IKTData::Data("x", 1), false);
    IKTFile::MkDir(Str(dir.c_str()));
    return 0;
  });
  ASSERT_EQ(status, 0);
  struct stat record;
  ASSERT_EQ(stat(file.c_str(), &record), 0);
  // The mask drops the file type but keeps the set-id and sticky bits, so one of those set by
  // mistake fails the comparison too.
  EXPECT_EQ(record.st_mode & 07777, 0666u);
  ASSERT_EQ(stat(dir.c_str(), &record), 0);
  EXPECT_EQ(record.st_mode & 07777, 0777u);
}

// A locked write waits for a locked reader, and leaves the file whole until it holds the lock.
TEST_F(FileTest, LockedWriterWaitsForALockedReader) {
  const std::string path = folder_.Path("shared");
  WriteFileText(path, "old content");
  const int reader = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(reader, LOCK_SH), 0);
  // Taken after the reader is opened and before the child starts, so descriptors the child merely
  // got from the parent aren't counted against the write.
  const std::set<int> inherited = OpenDescriptors();
  const pid_t writer = StartChild([&path] {
    IKTFile::Write(Str(path.c_str()), IKTData::Data("new", 3), true);
    return 0;
  });
  // Without this the checks below could run before the child had reached the write, and would pass
  // without proving anything.
  ASSERT_TRUE(WaitUntilBlockedOnLock(writer));
  // The file the waiting write holds open is no child's to inherit.
  EXPECT_EQ(InheritableSince(inherited, writer), std::set<int>());
  EXPECT_EQ(ReadFileText(path), "old content");  // not emptied before the lock was held
  // Has to be an explicit unlock. The child has its own copy of this descriptor, so closing the
  // parent's alone would keep the lock held and the writer waiting.
  ASSERT_EQ(flock(reader, LOCK_UN), 0);
  close(reader);
  EXPECT_EQ(WaitForChild(writer), 0);
  EXPECT_EQ(ReadFileText(path), "new");
}

TEST_F(FileTest, LockedReaderWaitsForALockedWriter) {
  const std::string path = folder_.Path("shared");
  WriteFileText(path, "first");
  const int writer = open(path.c_str(), O_WRONLY);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  const std::set<int> inherited = OpenDescriptors();
  const pid_t reader = StartChild([&path] {
    // The comparison is made in the child and handed back as its exit status, where 0 stands for a
    // match.
    return Bytes(IKTFile::Read(Str(path.c_str()), true)) == "second, longer" ? 0 : 1;
  });
  ASSERT_TRUE(WaitUntilBlockedOnLock(reader));
  EXPECT_EQ(InheritableSince(inherited, reader), std::set<int>());
  // The content grows from 5 to 14 bytes while the reader waits. A read that took the size before
  // it held the lock would come back with too few bytes.
  ASSERT_EQ(ftruncate(writer, 0), 0);
  ASSERT_EQ(pwrite(writer, "second, longer", 14, 0), 14);
  ASSERT_EQ(flock(writer, LOCK_UN), 0);
  close(writer);
  EXPECT_EQ(WaitForChild(reader), 0);
}

TEST_F(FileTest, LockedReadsAndWritesWaitOnThroughSignals) {
  const std::string path = folder_.Path("shared");
  WriteFileText(path, "content");
  for (const bool reading : {true, false}) {
    // A lock of another open file keeps the call waiting until it is let go.
    const int holder = open(path.c_str(), O_RDWR);
    // An exclusive lock is needed here, since a shared one wouldn't hold up the reading round.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(testing_support::RunInterruptedInChild(
                  [&] {
                    // A read proves itself by its content, a write by returning without an
                    // exception. The write puts back the same text, so the file stays the same in
                    // either round.
                    if (reading) return Bytes(IKTFile::Read(Str(path.c_str()), true)) == "content";
                    IKTFile::Write(Str(path.c_str()), IKTData::Data("content", 7), true);
                    return true;
                  },
                  [holder] { flock(holder, LOCK_UN); }),
              0)
        << (reading ? "read" : "write");
    close(holder);
  }
}

TEST_F(FileTest, MkDirsCreatesEveryMissingParent) {
  const std::string top = folder_.Path("x");
  IKTFile::MkDirs(Str((top + "/y/z").c_str()));
  // Looks at each level, not only the deepest one.
  for (const std::string& dir : {top, top + "/y", top + "/y/z"}) {
    struct stat record;
    ASSERT_EQ(stat(dir.c_str(), &record), 0) << dir;
    EXPECT_TRUE(S_ISDIR(record.st_mode)) << dir;
  }
  IKTFile::MkDirs(Str((top + "/y/z").c_str()));  // exists: nothing
  // Doubled and trailing slashes count as one separator, so this makes "a" and "a/b".
  IKTFile::MkDirs(Str((folder_.Path("a") + "//b///").c_str()));
  EXPECT_TRUE(IKTFile::IsDirectory(PathOf("a/b")));

  WriteFileText(folder_.Path("plain"), "");
  // A plain file as the last part of the path is a name already taken; as a middle part, as below,
  // it is a path that can't be followed, with ENOTDIR as its code.
  EXPECT_THROW(IKTFile::MkDirs(PathOf("plain")), io::KTFileExists);
  try {
    IKTFile::MkDirs(PathOf("plain/sub/dir"));
    ADD_FAILURE() << "made a folder under a file";
  } catch (const io::KTFileNotFound& e) {
    EXPECT_EQ(e.Code(), ENOTDIR);
  }
  // A single name of 1100 characters is beyond the 255 that Linux file systems commonly allow, so
  // the call fails without leaving a folder in the working directory.
  EXPECT_THROW(IKTFile::MkDirs(Str(std::string(1100, 'd').c_str())), system::KTSysError);
  // MkDir refuses a folder that exists, where MkDirs accepts it.
  EXPECT_THROW(IKTFile::MkDir(PathOf("x")), io::KTFileExists);
}

TEST_F(FileTest, ProcessesMakingTheSameFoldersAtOnceAllSucceed) {
  // Eight levels give the eight processes many chances to find a folder missing and then lose the
  // race to create it; losing must not count as an error.
  const std::string deep = folder_.Path("logs/a/b/c/d/e/f/g");
  // The children start together once the parent closes the gate.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 8; ++i) {
    children.push_back(StartChild([&deep, &gate] {
      // Each child has to drop its copy of the write end. The read below sees the end of the pipe
      // only when no write end is left open, so a copy kept here would block it forever.
      close(gate[1]);
      char byte;
      // Nothing is ever written to the pipe, so 0, the end of input, is the only result that means
      // the gate was opened.
      if (read(gate[0], &byte, 1) != 0) return 2;
      IKTFile::MkDirs(Str(deep.c_str()));
      return 0;
    }));
  }
  close(gate[0]);
  close(gate[1]);
  for (pid_t child : children) EXPECT_EQ(WaitForChild(child), 0);
  EXPECT_TRUE(IKTFile::IsDirectory(Str(deep.c_str())));
}

TEST_F(FileTest, ExistenceAndKinds) {
  WriteFileText(folder_.Path("file"), "x");
  EXPECT_TRUE(IKTFile::Exists(PathOf("file")));
  EXPECT_FALSE(IKTFile::Exists(PathOf("missing")));
  EXPECT_TRUE(IKTFile::IsDirectory(Str(folder_.Path().c_str())));
  EXPECT_FALSE(IKTFile::IsDirectory(PathOf("file")));
  EXPECT_FALSE(IKTFile::IsDirectory(PathOf("missing")));
  // A missing name answers false, but a path that leads through a plain file is an error.
  EXPECT_THROW(IKTFile::Exists(PathOf("file/below")), io::KTFileNotFound);
  try {
    IKTFile::IsDirectory(PathOf("file/below"));
    ADD_FAILURE() << "looked through a file";
  } catch (const io::KTFileNotFound& e) {
    EXPECT_EQ(e.Code(), ENOTDIR);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(Text(e.What()).rfind("stat('" + folder_.Path("file/below") + "') failed <", 0), 0u);
  }
  EXPECT_THROW(IKTFile::Exists(nullptr), base::KTNullPtr);
}

TEST_F(FileTest, DeleteRenameAndLinks) {
  WriteFileText(folder_.Path("a"), "content");
  IKTFile::Rename(PathOf("a"), PathOf("b"));
  EXPECT_FALSE(IKTFile::Exists(PathOf("a")));
  // "c" becomes a second name of the same file, which is why it can still be deleted below after
  // "b" is gone.
  IKTFile::Hardlink(PathOf("b"), PathOf("c"));
  EXPECT_EQ(ReadFileText(folder_.Path("c")), "content");
  EXPECT_THROW(IKTFile::Hardlink(PathOf("b"), PathOf("c")), io::KTFileExists);

  IKTFile::Junction(PathOf("./b"), PathOf("link"));
  EXPECT_TRUE(IKTFile::IsJunction(PathOf("link")));
  EXPECT_FALSE(IKTFile::IsJunction(PathOf("b")));
  EXPECT_FALSE(IKTFile::IsJunction(PathOf("missing")));
  char resolved[PATH_MAX];
  // The temporary folder may itself be reached through links, so the expected target is the
  // resolved path and not the one the test built. The "./" given to Junction has to be gone from
  // it too.
  ASSERT_NE(realpath(folder_.Path("b").c_str(), resolved), nullptr);
  EXPECT_EQ(Text(IKTFile::ReadJunction(PathOf("link"))), resolved);
  EXPECT_THROW(IKTFile::Junction(PathOf("missing"), PathOf("link2")), io::KTFileNotFound);
  EXPECT_THROW(IKTFile::ReadJunction(PathOf("b")), system::KTSysError);
  // Only the link goes; the file it points to must remain.
  IKTFile::RemoveJunction(PathOf("link"));
  EXPECT_FALSE(IKTFile::IsJunction(PathOf("link")));
  EXPECT_TRUE(IKTFile::Exists(PathOf("b")));

  IKTFile::Delete(PathOf("b"));
  EXPECT_FALSE(IKTFile::Exists(PathOf("b")));
  EXPECT_THROW(IKTFile::Delete(PathOf("b")), io::KTFileNotFound);
  EXPECT_TRUE(IKTFile::TryDelete(PathOf("c")));
  // TryDelete answers false for a missing file where Delete throws.
  EXPECT_FALSE(IKTFile::TryDelete(PathOf("c")));
  EXPECT_THROW(IKTFile::Rename(PathOf("c"), nullptr), base::KTNullPtr);
}

TEST_F(FileTest, ModificationDate) {
  WriteFileText(folder_.Path("f"), "x");
  // The first entry is the access time and the second the modification time. They differ so that
  // mixing them up is noticed, and 250000000 ns is 0.25 s, which a double holds exactly.
  const timespec times[2] = {{1000, 0}, {1234567890, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder_.Path("f").c_str(), times, 0), 0);
  EXPECT_DOUBLE_EQ(IKTFile::ModDate(PathOf("f"))->GetTime(), 1234567890.25);
  EXPECT_THROW(IKTFile::ModDate(PathOf("missing")), io::KTFileNotFound);
}

TEST_F(FileTest, ListChildren) {
  IKTFile::MkDir(PathOf("dir"));
  EXPECT_EQ(IKTFile::ListChildren(PathOf("dir"))->Count(), 0);
  for (const char* name : {"one", "two", ".hidden", "s\xC3\xBC\xC3\x9F"}) {
    WriteFileText(folder_.Path(std::string("dir/") + name), "");
  }
  IKTFile::MkDir(PathOf("dir/sub"));
  // Lies one level deeper and must not be listed: only "sub" itself is a child of "dir".
  WriteFileText(folder_.Path("dir/sub/deeper"), "");
  data::IKTMutableList* names = IKTFile::ListChildren(PathOf("dir"));
  // A folder is read in no fixed order, so the names are compared as a set.
  std::set<std::string> found;
  for (int32_t i = 0; i < names->Count(); ++i) {
    found.insert(Text(static_cast<data::IKTString*>(names->Get(i))));
  }
  EXPECT_EQ(found, (std::set<std::string>{"one", "two", ".hidden", "s\xC3\xBC\xC3\x9F", "sub"}));
  // The set would swallow a name listed twice; the count of four files and one folder catches
  // that.
  EXPECT_EQ(names->Count(), 5);

  WriteFileText(folder_.Path("plain"), "");
  for (const char* name : {"plain", "missing"}) {
    try {
      IKTFile::ListChildren(PathOf(name));
      ADD_FAILURE() << "listed " << name;
    } catch (const io::KTFileNotFound& e) {
      // A missing folder gives the same code as a plain file, ENOTDIR and not ENOENT.
      EXPECT_EQ(e.Code(), ENOTDIR);
      EXPECT_EQ(Text(e.What()).rfind(
                    "ListChildren: '" + folder_.Path(name) + "' is not a directory <", 0),
                0u)
          << Text(e.What());
    }
  }
}

// What the walk has done to the process while it is open, seen from the heap's failure hook, which
// is asked before every allocation, also those ListChildren makes for the names it found.
struct WalkProbe {
  static bool Look(size_t) {
    ++looks;
    char folder[4096];
    // Compared at each allocation, so a walk that changes the folder and returns before it ends is
    // caught as well.
    if (getcwd(folder, sizeof folder) == nullptr || workingFolder != folder) moved = true;
    for (int fd : InheritableSince(before)) inheritable.insert(fd);
    // False lets the allocation go ahead, so the listing runs to its end while it is watched.
    return false;
  }
  // The state is static because the hook is a plain function that is handed nothing but a size.
  static std::string workingFolder;
  static std::set<int> before;
  static std::set<int> inheritable;
  static int looks;
  static bool moved;
};
std::string WalkProbe::workingFolder;
std::set<int> WalkProbe::before;
std::set<int> WalkProbe::inheritable;
int WalkProbe::looks = 0;
bool WalkProbe::moved = false;

TEST_F(FileTest, ListChildrenLeavesTheWorkingFolderAndItsDescriptorsAlone) {
  IKTFile::MkDir(PathOf("dir"));
  for (int i = 0; i < 20; ++i) WriteFileText(folder_.Path("dir/file" + std::to_string(i)), "");
  const std::string top = folder_.Path();
  // In a child: the working folder is the process's.
  EXPECT_EQ(RunInChild([&] {
              if (chdir(top.c_str()) != 0) return 1;
              WalkProbe::workingFolder = top;
              WalkProbe::before = OpenDescriptors();
              // Installed last, since the first look already compares against the folder and the
              // descriptors recorded above.
              base::KTMalloc::SetFailureHook(&WalkProbe::Look);
              int found = 0;
              // The relative path depends on the working folder, the absolute one doesn't; both
              // must list the same files.
              for (const std::string path : {std::string("dir"), top + "/dir"}) {
                found += IKTFile::ListChildren(Str(path.c_str()))->Count();
              }
              base::KTMalloc::SetFailureHook(nullptr);
              // Two listings of 20 files give 40 names. Fewer than 40 looks would mean the hook
              // saw too little for the next two checks to count.
              if (found != 40 || WalkProbe::looks < 40) return 2;
              if (WalkProbe::moved) return 3;
              if (!WalkProbe::inheritable.empty()) return 4;
              return 0;
            }),
            0);
}

TEST_F(FileTest, PermissionFailuresWithoutRoot) {
  // Another user has to be able to pass through the folder, or the calls below would be denied at
  // the folder and not at the entry they are meant for.
  ASSERT_EQ(chmod(folder_.Path().c_str(), 0755), 0);
  WriteFileText(folder_.Path("secret"), "x");
  ASSERT_EQ(chmod(folder_.Path("secret").c_str(), 0600), 0);
  IKTFile::MkDir(PathOf("closed"));
  ASSERT_EQ(chmod(folder_.Path("closed").c_str(), 0755), 0);
  const std::string root = folder_.Path();
  const int status = RunInChild([&root] {
    // Root passes the permission checks, so the denials only appear once its rights are gone.
    // Dropping them in a child leaves the test process as it was.
    if (!DropRoot()) return 1;
    // True only for KTAccessDenied with EACCES; a call that returns normally gives false.
    auto denied = [](auto call) {
      try {
        call();
      } catch (const system::KTAccessDenied& e) {
        return e.Code() == EACCES;
      }
      return false;
    };
    const std::string secret = root + "/secret";
    if (!denied([&] { IKTFile::Read(Str(secret.c_str()), false); })) return 2;
    if (!denied([&] { IKTFile::Write(Str(secret.c_str()), IKTData::Data("y", 1), true); })) {
      return 3;
    }
    if (!denied([&] { IKTFile::MkDirs(Str((root + "/closed/a/b").c_str())); })) return 4;
    if (!denied(
            [&] { IKTFile::Write(Str((root + "/new").c_str()), IKTData::Data("y", 1), false); })) {
      return 5;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
  // The denied write must fail before it empties the file.
  EXPECT_EQ(ReadFileText(folder_.Path("secret")), "x");
}

}  // namespace
}  // namespace ktfoundation
