// The process environment. Whatever changes the process (variables, the current folder, the
// standard streams, the user) is done in a forked child, which reports the first mismatch.
#include <crt_externs.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/system/IKTEnvironment.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

// Compares the environment object's answers with what the system itself reports, and checks the
// errors it raises. Questions that change nothing are asked in the test process; the other tests
// pass a lambda to RunInChild, which returns 0 for success or a number of its own for the step
// that failed, and the parent compares that status with 0. The child starts with a copy of the
// parent's state, so a value remembered before the fork would be visible there. Where output is
// redirected, the parent reads the files after the child has finished. This declaration gives
// access to the variable block that one child replaces.
extern char** environ;

namespace ktfoundation {
namespace {

using data::IKTString;
using system::IKTEnvironment;
using testing_support::PoolTest;
using testing_support::ReadFileText;
using testing_support::RunInChild;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;

class EnvironmentTest : public PoolTest {
 protected:
  // Fetched while the fixture is constructed, which is before SetUp makes the pool. The fixture
  // does not own it.
  IKTEnvironment* env_ = IKTEnvironment::Instance();
};

// Fails the child with `code` after printing what differs.
#define CHILD_EXPECT_EQ(actual, expected, code)                                \
  do {                                                                         \
    const std::string kt_actual = (actual);                                    \
    const std::string kt_expected = (expected);                                \
    if (kt_actual != kt_expected) {                                            \
      fprintf(stderr, "%s: '%s', expected '%s'\n", #actual, kt_actual.c_str(), \
              kt_expected.c_str());                                            \
      return code;                                                             \
    }                                                                          \
  } while (0)

// Gives a missing string a text of its own, so that CHILD_EXPECT_EQ can compare and print it, and
// an absent variable differs from an empty one.
std::string TextOrNull(IKTString* string) { return string == nullptr ? "<null>" : Text(string); }

TEST_F(EnvironmentTest, TheProcess) {
  EXPECT_EQ(IKTEnvironment::Instance(), env_);
  EXPECT_EQ(env_->ProcessId(), getpid());
  char exe[PATH_MAX] = {};
  // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_EQ(Text(env_->MainExecutable()), exe);
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(Text(env_->WorkingDirectory()), cwd);
  EXPECT_EQ(Text(env_->NullDevice()), "/dev/null");

  data::IKTList* arguments = env_->ProcessArguments();
  // Asking again gives the same list object, not a new one.
  EXPECT_EQ(env_->ProcessArguments(), arguments);
  ASSERT_GE(arguments->Count(), 1);
  const std::string cmdline = ReadFileText("/proc/self/cmdline");
  // The arguments in this file are separated by zero bytes, so reading it through c_str() stops
  // after the first, the name the program was started with.
  EXPECT_EQ(Text(static_cast<IKTString*>(arguments->Get(0))), cmdline.c_str());
  // GoogleTest took its own flags out of the vector; what is left is what the list holds.
  char** vector = *_NSGetArgv();
  // Counts up to the argument count or the null entry, whichever comes first.
  int count = 0;
  while (count < *_NSGetArgc() && vector[count] != nullptr) ++count;
  EXPECT_EQ(arguments->Count(), count);
}

TEST_F(EnvironmentTest, NullArguments) {
  // The fallback of Get and the value of Set may be null, as the next test shows; the name may
  // not.
  EXPECT_THROW(env_->Get(nullptr, Str("x")), base::KTNullPtr);
  EXPECT_THROW(env_->Set(nullptr, Str("x")), base::KTNullPtr);
  EXPECT_THROW(env_->SetWorkingDirectory(nullptr), base::KTNullPtr);
  // The path is null in this call and the mode in the next, so each is checked by itself.
  EXPECT_THROW(env_->RedirectStdOutput(nullptr, Str("a")), base::KTNullPtr);
  EXPECT_THROW(env_->RedirectStdError(Str("/dev/null"), nullptr), base::KTNullPtr);
}

TEST_F(EnvironmentTest, VariablesAndTheTemporaryFolder) {
  const int status = RunInChild([this] {
    IKTString* fallback = Str("fallback");
    unsetenv("KT_TEST_VARIABLE");
    CHILD_EXPECT_EQ(TextOrNull(env_->Get(Str("KT_TEST_VARIABLE"), nullptr)), "<null>", 1);
    // The fallback comes back as the same object, hence the comparison of pointers.
    if (env_->Get(Str("KT_TEST_VARIABLE"), fallback) != fallback) return 2;
    // The two bytes C3 A4 are one character in UTF-8 and have to reach the process environment
    // unchanged.
    env_->Set(Str("KT_TEST_VARIABLE"), Str("v\xC3\xA4lue"));
    CHILD_EXPECT_EQ(getenv("KT_TEST_VARIABLE"), "v\xC3\xA4lue", 3);
    env_->Set(Str("KT_TEST_VARIABLE"), Str("second"));
    CHILD_EXPECT_EQ(TextOrNull(env_->Get(Str("KT_TEST_VARIABLE"), nullptr)), "second", 4);
    // A null value removes the variable, after which Get answers with the fallback again.
    env_->Set(Str("KT_TEST_VARIABLE"), nullptr);
    CHILD_EXPECT_EQ(TextOrNull(env_->Get(Str("KT_TEST_VARIABLE"), fallback)), "fallback", 5);
    env_->Set(Str("KT_TEST_VARIABLE"), nullptr);  // already gone: nothing
    try {
      // setenv refuses a name containing '=' with EINVAL; returning 6 means that no error was
      // raised.
      env_->Set(Str("BAD=NAME"), Str("x"));
      return 6;
    } catch (const system::KTSysError& e) {
      const std::string expected =
          "setenv('BAD=NAME', 'x') failed <" + std::to_string(EINVAL) + ": ";
      // Only the start is compared, because the system's wording of the error follows it.
      CHILD_EXPECT_EQ(Text(e.What()).substr(0, expected.size()), expected, 7);
    }

    unsetenv("TMPDIR");
    CHILD_EXPECT_EQ(Text(env_->TempDirectory()), "/tmp", 8);
    // A variable that is set but empty is returned as it is; "/tmp" is the answer only when it is
    // unset.
    setenv("TMPDIR", "", 1);
    CHILD_EXPECT_EQ(Text(env_->TempDirectory()), "", 9);
    setenv("TMPDIR", "/var/tmp/x", 1);
    CHILD_EXPECT_EQ(Text(env_->TempDirectory()), "/var/tmp/x", 10);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(EnvironmentTest, SnapshotKeepsTheFirstValueAndSkipsEntriesWithoutEquals) {
  const int status = RunInChild([this] {
    // The strings are static because environ still points at them after the lambda has returned,
    // and arrays because environ's entries are not const.
    static char a1[] = "A=1", a2[] = "A=2", bare[] = "BARE",
                b[] = "B==x=", empty[] = "E=", utf8[] = "\xC3\x9C=\xC3\xA9";
    static char* block[] = {a1, a2, bare, b, empty, utf8, nullptr};
    // From here on the child sees only this block.
    environ = block;
    data::IKTMutableMap* map = env_->Snapshot();
    // Six entries make four keys: the second A is a duplicate and BARE has no '='.
    if (map->Count() != 4) return 1;
    CHILD_EXPECT_EQ(TextOrNull(static_cast<IKTString*>(map->Get(Str("A")))), "1", 2);
    // The name ends at the first '=', so "B==x=" gives the name B and the value "=x=".
    CHILD_EXPECT_EQ(TextOrNull(static_cast<IKTString*>(map->Get(Str("B")))), "=x=", 3);
    CHILD_EXPECT_EQ(TextOrNull(static_cast<IKTString*>(map->Get(Str("E")))), "", 4);
    CHILD_EXPECT_EQ(TextOrNull(static_cast<IKTString*>(map->Get(Str("\xC3\x9C")))), "\xC3\xA9", 5);
    if (map->Get(Str("BARE")) != nullptr) return 6;
    if (env_->Snapshot() == map) return 7;  // a new map every time
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(EnvironmentTest, WorkingDirectory) {
  TempDir folder;
  char resolved[PATH_MAX];
  // The working folder is reported with symbolic links resolved, so the expected path has to be
  // resolved too, in case the temporary folder is reached through a link.
  ASSERT_NE(realpath(folder.Path().c_str(), resolved), nullptr);
  const std::string root = resolved;
  const int status = RunInChild([&] {
    env_->SetWorkingDirectory(Str(root.c_str()));
    CHILD_EXPECT_EQ(Text(env_->WorkingDirectory()), root, 1);
    try {
      // This relative name is looked up in the new, empty folder, where it cannot exist.
      env_->SetWorkingDirectory(Str("missing"));
      return 2;
    } catch (const io::KTFileNotFound& e) {
      // The first 28 characters run up to the error number 2, ENOENT, and the space after its
      // colon.
      CHILD_EXPECT_EQ(Text(e.What()).substr(0, 28), "chdir('missing') failed <2: ", 3);
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(EnvironmentTest, UserAndFoldersFromTheUserDatabase) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Copied into a string because a later lookup in the user database may overwrite the record.
  const std::string home = entry->pw_dir;
  EXPECT_EQ(Text(env_->UserName()), entry->pw_name);
  EXPECT_EQ(Text(env_->UserHome()), home);
  // A null name asks for the folder itself; a name is added as one more path component.
  EXPECT_EQ(Text(env_->GetAppDataDirectory(nullptr)), home + "/Library/Application Support");
  EXPECT_EQ(Text(env_->GetAppDataDirectory(Str("X"))), home + "/Library/Application Support/X");
  EXPECT_EQ(Text(env_->GetCachesDirectory(nullptr)), home + "/Library/Caches");
  EXPECT_EQ(Text(env_->GetCachesDirectory(Str("Y"))), home + "/Library/Caches/Y");

  // The variable is not consulted, only the database.
  const int status = RunInChild([this] {
    setenv("HOME", "/somewhere/else", 1);
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return 1;
    // Taken before the calls below, which may look up users themselves and reuse the record.
    const std::string nobodyHome = nobody->pw_dir;
    // Changing the user needs the privilege to do so; without it the child ends with 2 and the
    // test fails.
    if (setuid(nobody->pw_uid) != 0) return 2;
    // The parent has already asked for its own home and name, so this also shows that the answers
    // follow the current user and are not kept from the first call.
    CHILD_EXPECT_EQ(Text(env_->UserHome()), nobodyHome, 3);
    CHILD_EXPECT_EQ(Text(env_->UserName()), "nobody", 4);
    CHILD_EXPECT_EQ(Text(env_->GetCachesDirectory(nullptr)), nobodyHome + "/Library/Caches", 5);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(EnvironmentTest, AUserWithoutAnEntry) {
  const int status = RunInChild([this] {
    // Starts at an arbitrary number and goes up until the database has no entry for it.
    uid_t uid = 54321;
    while (getpwuid(uid) != nullptr) ++uid;
    if (setuid(uid) != 0) return 1;
    // Without an entry the home folder falls back to a fixed path.
    CHILD_EXPECT_EQ(Text(env_->UserHome()), "/var/empty", 2);
    // The login name belongs to the session and not to the user id, and may be null. The user name
    // has to equal it if there is one; otherwise KTNullPtr is the expected outcome, and 4 reports
    // that exception when there was a login name.
    const char* login = getlogin();
    try {
      CHILD_EXPECT_EQ(Text(env_->UserName()), login != nullptr ? login : "<none>", 3);
    } catch (const base::KTNullPtr&) {
      if (login != nullptr) return 4;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(EnvironmentTest, RedirectionOfTheStandardStreams) {
  TempDir folder;
  const std::string out = folder.Path("out.log");
  const std::string err = folder.Path("err.log");
  // Text that is already there shows that mode "a" appends, while the output file starts out
  // absent and is created by "w".
  testing_support::WriteFileText(err, "kept\n");
  const int status = RunInChild([&] {
    env_->RedirectStdOutput(Str(out.c_str()), Str("w"));
    env_->RedirectStdError(Str(err.c_str()), Str("a"));
    printf("from stdio\n");
    // Standard output is buffered once it leads to a file. Without this flush the channel's text,
    // written to the same descriptor, would come before the line from printf.
    fflush(stdout);
    io::IKTChannel::StdOutput()->WriteFully("from the channel\n", 17);
    io::IKTChannel::StdOutput()->Flush();
    fprintf(stderr, "error text\n");  // standard error stays unbuffered
    io::IKTChannel::StdError()->WriteFully("error channel\n", 14);
    // A child process inherits the reopened descriptors.
    if (::system("echo from a child; echo child error >&2") != 0) return 1;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileText(out), "from stdio\nfrom the channel\nfrom a child\n");
  EXPECT_EQ(ReadFileText(err), "kept\nerror text\nerror channel\nchild error\n");
}

TEST_F(EnvironmentTest, ARedirectionThatFailsLeavesTheStreamAsItWas) {
  TempDir folder;
  const std::string before = folder.Path("before.log");
  const std::string path = folder.Path("missing/err.log");
  const int status = RunInChild([&] {
    // Leads standard error to a readable file first, so that the parent can see where later output
    // went.
    env_->RedirectStdError(Str(before.c_str()), Str("a"));
    try {
      // The folder "missing" does not exist, so not even append mode can create the file.
      env_->RedirectStdError(Str(path.c_str()), Str("a"));
      return 1;
    } catch (const io::KTFileNotFound& e) {
      const std::string expected = "freopen('" + path + "', 'a', stderr) failed <2: ";
      // rfind from position 0 can only match at the start, which makes this a test for a prefix.
      if (Text(e.What()).rfind(expected, 0) != 0) return 2;
    }
    // Descriptor 2 was not given up, so no file opened now can take its place.
    const int next = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (next == STDERR_FILENO) return 3;
    close(next);
    // The stdio stream and the channel are tried separately, as both have to go on writing to the
    // first file.
    fprintf(stderr, "stdio after\n");
    io::IKTChannel::StdError()->WriteFully("channel after\n", 14);
    // Falling back to the null device works after the failure.
    env_->RedirectStdError(env_->NullDevice(), Str("a"));
    fprintf(stderr, "into the null device\n");
    return 0;
  });
  EXPECT_EQ(status, 0);
  // The text written after the change to the null device must not appear here.
  EXPECT_EQ(ReadFileText(before), "stdio after\nchannel after\n");
}

TEST_F(EnvironmentTest, RedirectionOfStandardInput) {
  TempDir folder;
  const std::string in = folder.Path("in.txt");
  testing_support::WriteFileText(in, "first line\nsecond line\n");
  const int status = RunInChild([&] {
    env_->RedirectStdInput(Str(in.c_str()), Str("r"));
    char line[32];
    if (fgets(line, sizeof line, stdin) == nullptr) return 1;
    CHILD_EXPECT_EQ(line, "first line\n", 2);
    // The descriptor reads on where the stream stopped: the stream took the whole small file.
    char rest[8];
    // The 23 bytes of the file fit into one filling of the stream's buffer, so the descriptor
    // already stands at the end and read answers 0.
    if (read(STDIN_FILENO, rest, sizeof rest) != 0) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace ktfoundation
