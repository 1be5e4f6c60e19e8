// Path texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include <string>

#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTPath.h"
#include "foundation/system/KTSysError.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTString;
using io::IKTFile;
using io::IKTPath;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;

// Checks path operations against expected texts: splitting, joining and extensions in one table,
// then non-ASCII bytes, null and over-long arguments, and relative paths resolved against a
// current folder. The table goes through Answer, which keeps a null answer apart from an empty
// one. Resolving is the one part that needs real files and a changed current folder, so it runs in
// a forked child whose exit code tells which check failed.
class PathTest : public PoolTest {};

// The answer's text, or "<null>".
std::string Answer(IKTString* string) { return string == nullptr ? "<null>" : Text(string); }

TEST_F(PathTest, SampleInputs) {
  struct Case {
    const char* operation;
    // One signature serves operations with one argument and with two; the lambdas below capture
    // nothing, so they convert to this pointer, and the one-argument ones ignore the second text.
    IKTString* (*call)(const char*, const char*);
    const char* first;
    const char* second;
    const char* answer;
  };
  auto filename = [](const char* p, const char*) { return IKTPath::Filename(Str(p)); };
  auto directory = [](const char* p, const char*) { return IKTPath::Directory(Str(p)); };
  auto concat = [](const char* a, const char* b) { return IKTPath::Concat(Str(a), Str(b)); };
  auto extension = [](const char* p, const char*) { return IKTPath::Extension(Str(p)); };
  auto deleteExtension = [](const char* p, const char*) {
    return IKTPath::DeleteExtension(Str(p));
  };
  auto appendExtension = [](const char* p, const char* e) {
    return IKTPath::AppendExtension(Str(p), Str(e));
  };
  // Slashes at the end do not count as an empty last name: "/a/b/" has the name "b" and the folder
  // "/a". Doubled slashes inside stay, so the folder of "/a//b" is "/a/". A missing extension is
  // null, while "a." has an empty one.
  const Case cases[] = {
      {"Filename", filename, "/a/b/", "", "b"},
      {"Filename", filename, "/", "", ""},
      {"Filename", filename, "", "", ""},
      {"Filename", filename, "name", "", "name"},
      {"Filename", filename, "/a//b", "", "b"},
      {"Directory", directory, "/a/b/", "", "/a"},
      {"Directory", directory, "/a", "", "/"},
      {"Directory", directory, "a", "", ""},
      {"Directory", directory, "///", "", "/"},
      {"Directory", directory, "", "", ""},
      {"Directory", directory, "/a//b", "", "/a/"},
      {"Directory", directory, "a/b", "", "a"},
      {"Concat", concat, "", "x", "x"},
      {"Concat", concat, "/a", "/x", "/x"},
      {"Concat", concat, "/a/", "x", "/a/x"},
      {"Concat", concat, "/a", "x", "/a/x"},
      {"Concat", concat, "/a", "", "/a/"},
      {"Extension", extension, "a.txt", "", "txt"},
      {"Extension", extension, "a.", "", ""},
      {"Extension", extension, "dir.d/file", "", "<null>"},
      {"Extension", extension, ".profile", "", "profile"},
      {"Extension", extension, "noext", "", "<null>"},
      {"Extension", extension, "a.tar.gz/", "", "gz"},
      {"Extension", extension, "/", "", "<null>"},
      {"DeleteExtension", deleteExtension, "dir/a.txt", "", "dir/a"},
      {"DeleteExtension", deleteExtension, "a.b/", "", "a"},
      {"DeleteExtension", deleteExtension, "dir.d/file", "", "dir.d/file"},
      {"DeleteExtension", deleteExtension, "/", "", "/"},
      {"AppendExtension", appendExtension, "a/", "txt", "a.txt"},
      {"AppendExtension", appendExtension, "a.b", "c", "a.b.c"},
      {"AppendExtension", appendExtension, "/", "x", "/.x"},
  };
  for (const Case& c : cases) {
    // The left side is a std::string, so this compares characters although the expected answer is
    // a plain pointer.
    EXPECT_EQ(Answer(c.call(c.first, c.second)), c.answer)
        << c.operation << "('" << c.first << "', '" << c.second << "')";
  }
}

TEST_F(PathTest, NonAsciiTextSurvivesTheByteOperations) {
  // The dot and the slash are single bytes that cannot occur inside a UTF-8 sequence, so cutting
  // there leaves the two-byte letters whole. When editing these literals, keep hex digits from
  // directly following an escape, which would swallow them.
  EXPECT_EQ(Text(IKTPath::Extension(Str("d\xC3\xA9j\xC3\xA0/f.\xC3\xBC"))), "\xC3\xBC");
  EXPECT_EQ(Text(IKTPath::DeleteExtension(Str("\xC3\xA9t\xC3\xA9.txt"))), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Text(IKTPath::AppendExtension(Str("\xC3\xA9t\xC3\xA9/"), Str("\xC3\xA0"))),
            "\xC3\xA9t\xC3\xA9.\xC3\xA0");
  EXPECT_EQ(Text(IKTPath::Filename(Str("/x/\xE2\x82\xAC"))), "\xE2\x82\xAC");
}

TEST_F(PathTest, SeparatorAndArguments) {
  EXPECT_EQ(Text(IKTFile::kSeparator), "/");
  EXPECT_TRUE(IKTFile::kSeparator->IsImmortal());
  EXPECT_THROW(IKTPath::Filename(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTPath::Concat(Str("a"), nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTPath::Concat(nullptr, Str("a")), base::KTNullPtr);
  EXPECT_THROW(IKTPath::Extension(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTPath::AppendExtension(Str("a"), nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTPath::AbsolutePath(nullptr), base::KTNullPtr);
  // One byte over the limit: 1024 is refused here, while the last check of this test takes 1019 +
  // 4 = 1023.
  const std::string tooLong(1024, 'a');
  try {
    IKTPath::Extension(Str(tooLong.c_str()));
    ADD_FAILURE() << "took a path of 1024 bytes";
  } catch (const system::KTSysError& e) {
    EXPECT_EQ(e.Code(), ENAMETOOLONG);
    // rfind from position 0 can only match at the start, so this checks the beginning of the
    // message and leaves its end open.
    EXPECT_EQ(Text(e.What()).rfind("path too long: '" + tooLong + "'", 0), 0u);
  }
  EXPECT_EQ(Text(IKTPath::Extension(Str((std::string(1019, 'a') + ".txt").c_str()))), "txt");
}

// Changing the current folder is process-wide: the cases run in a child, which reports the first
// mismatch.
TEST_F(PathTest, AbsolutePath) {
  TempDir folder;
  char resolved[PATH_MAX];
  // The temporary folder may be reached through a symbolic link, while resolved answers contain
  // none, so the expected texts are built from the real path.
  ASSERT_NE(realpath(folder.Path().c_str(), resolved), nullptr);
  const std::string root = resolved;
  testing_support::WriteFileText(folder.Path("there"), "");
  // This folder has to exist: resolving "./sub/../there" walks through it before going back up.
  ASSERT_EQ(mkdir(folder.Path("sub").c_str(), 0700), 0);
  // The child ends with 1 when it cannot change folder, 2 on a wrong answer, 3 on a wrong error
  // and 4 when no error came; only 0 passes.
  const int status = testing_support::RunInChild([&] {
    if (chdir(root.c_str()) != 0) return 1;
    const struct {
      const char* path;
      std::string answer;
    } cases[] = {
        {"there", root + "/there"},
        {"./sub/../there", root + "/there"},
        {"sub/", root + "/sub"},
        // Missing paths are joined to the current folder, absolute ones come back unchanged.
        {"missing/x", root + "/missing/x"},
        {"/nonexistent/x", "/nonexistent/x"},
    };
    for (const auto& c : cases) {
      const std::string answer = Text(IKTPath::AbsolutePath(Str(c.path)));
      if (answer != c.answer) {
        fprintf(stderr, "AbsolutePath('%s') = '%s'\n", c.path, answer.c_str());
        return 2;
      }
    }
    // A path through a file is not a missing path.
    try {
      IKTPath::AbsolutePath(Str("there/x"));
    } catch (const system::KTSysError& e) {
      return e.Code() == ENOTDIR && Text(e.What()).rfind("realpath('there/x') failed <", 0) == 0
                 ? 0
                 : 3;
    }
    return 4;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace ktfoundation
