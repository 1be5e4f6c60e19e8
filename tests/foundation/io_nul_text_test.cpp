// Texts that hold U+0000 on their way to the system: the system would read them only up to the
// NUL, so every file, path, environment and process call refuses them before it acts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "foundation/data/IKTData.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTFileChannel.h"
#include "foundation/io/IKTPath.h"
#include "foundation/system/IKTEnvironment.h"
#include "foundation/system/IKTProcess.h"
#include "foundation/system/KTSysError.h"
#include "foundation/util/IKTLog.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTString;
using io::IKTFile;
using io::IKTPath;
using system::IKTEnvironment;
using system::IKTProcess;
using testing_support::PoolTest;
using testing_support::ReadFileText;
using testing_support::RunInChild;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;
using testing_support::WriteFileText;

// The text with a NUL and a tail after it, as a string of UTF-16 units.
IKTString* WithNul(const std::string& head, const std::string& tail = "x") {
  // Each byte becomes one UTF-16 unit, which is right for ASCII text only.
  std::u16string units(head.begin(), head.end());
  units += u'\0';
  units.append(tail.begin(), tail.end());
  // The length is passed along because the NUL can't mark the end here: "a" with the tail "b.txt"
  // gives 7 units.
  return IKTString::String(reinterpret_cast<const uint16_t*>(units.data()), units.size());
}

// Path gives plain strings for system calls and for building texts with WithNul. PathOf goes
// through a C string and so can't carry a NUL itself, which keeps the tested argument the only bad
// one in a call.
class NulTextTest : public PoolTest {
 protected:
  std::string Path(const std::string& name) { return folder_.Path(name); }
  IKTString* PathOf(const std::string& name) { return Str(Path(name).c_str()); }

  TempDir folder_;
};

// Passes only for a KTSysError with EINVAL and the expected start of the message. Another type of
// exception leaves this function and fails the test in GoogleTest.
void ExpectRefused(const char* what, const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << what << " accepted a text that holds U+0000";
  } catch (const system::KTSysError& e) {
    EXPECT_EQ(e.Code(), EINVAL) << what;
    EXPECT_EQ(Text(e.What()).rfind("text holds U+0000: '", 0), 0u)
        << what << ": " << Text(e.What());
  }
}

TEST_F(NulTextTest, FileAndPathCallsRefuseItAndTouchNothing) {
  // The file exists under the name as it would be cut at the NUL, so a call that let the text
  // through would read, change or remove something real.
  WriteFileText(Path("victim"), "kept");
  data::IKTData* bytes = data::IKTData::Data("new", 3);
  IKTString* victim = WithNul(Path("victim"));
  IKTString* file = PathOf("victim");
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // The calls are wrapped in functions so that they run, and throw, inside ExpectRefused and not
  // while the table is built. Calls that take two paths appear twice, with the NUL in one argument
  // at a time.
  const Case cases[] = {
      {"Exists", [] { IKTFile::Exists(WithNul("/etc/passwd")); }},
      {"IsDirectory", [] { IKTFile::IsDirectory(WithNul("/")); }},
      {"Read", [&] { IKTFile::Read(victim, false); }},
      {"Read locked", [&] { IKTFile::Read(victim, true); }},
      {"Write", [&] { IKTFile::Write(victim, bytes, false); }},
      {"MkDir", [&] { IKTFile::MkDir(WithNul(Path("made"))); }},
      {"MkDirs", [&] { IKTFile::MkDirs(WithNul(Path("made/deeper"))); }},
      {"Delete", [&] { IKTFile::Delete(victim); }},
      {"TryDelete", [&] { IKTFile::TryDelete(victim); }},
      {"Rename from", [&] { IKTFile::Rename(victim, PathOf("moved")); }},
      {"Rename to", [&] { IKTFile::Rename(file, WithNul(Path("moved"))); }},
      {"Hardlink existing", [&] { IKTFile::Hardlink(victim, PathOf("hard")); }},
      {"Hardlink new name", [&] { IKTFile::Hardlink(file, WithNul(Path("hard"))); }},
      {"Junction target", [&] { IKTFile::Junction(victim, PathOf("link")); }},
      {"Junction link", [&] { IKTFile::Junction(file, WithNul(Path("link"))); }},
      {"ReadJunction", [&] { IKTFile::ReadJunction(victim); }},
      {"IsJunction", [&] { IKTFile::IsJunction(victim); }},
      {"RemoveJunction", [&] { IKTFile::RemoveJunction(victim); }},
      {"ModDate", [&] { IKTFile::ModDate(victim); }},
      {"ListChildren", [&] { IKTFile::ListChildren(WithNul(folder_.Path())); }},
      {"AbsolutePath", [&] { IKTPath::AbsolutePath(victim); }},
      {"Extension", [] { IKTPath::Extension(WithNul("a", "b.txt")); }},
      {"DeleteExtension", [] { IKTPath::DeleteExtension(WithNul("a", "b.txt")); }},
      {"AppendExtension", [] { IKTPath::AppendExtension(WithNul("a"), Str("txt")); }},
      {"file channel", [&] { io::IKTFileChannel::Create(victim, io::IKTFileChannel::kWrite); }},
      {"file log", [&] { util::IKTLog::FileLog(victim, true); }},
  };
  for (const Case& c : cases) ExpectRefused(c.name, c.call);
  // What the cut texts would have named is as it was.
  EXPECT_EQ(ReadFileText(Path("victim")), "kept");
  // These are the names that the creating, renaming and linking calls would have left behind.
  for (const char* name : {"made", "moved", "hard", "link"}) {
    EXPECT_NE(access(Path(name).c_str(), F_OK), 0) << name;
  }
}

TEST_F(NulTextTest, EnvironmentCallsRefuseIt) {
  IKTEnvironment* environment = IKTEnvironment::Instance();
  const std::string before = folder_.Path();
  ASSERT_EQ(
      RunInChild([&] {
        // Process-wide state: the working folder, the variables and the streams.
        if (chdir(before.c_str()) != 0) return 1;
        // Set through the system and not through the tested class, so the check at the end has a
        // known value to compare with.
        setenv("KT_NUL_TEST", "kept", 1);
        const struct {
          const char* name;
          std::function<void()> call;
        } cases[] = {
            {"Get", [&] { environment->Get(WithNul("KT_NUL_TEST"), nullptr); }},
            {"Set name", [&] { environment->Set(WithNul("KT_NUL_TEST"), Str("changed")); }},
            {"Set value", [&] { environment->Set(Str("KT_NUL_TEST"), WithNul("changed")); }},
            {"unset", [&] { environment->Set(WithNul("KT_NUL_TEST"), nullptr); }},
            {"SetWorkingDirectory", [&] { environment->SetWorkingDirectory(WithNul("/")); }},
            {"RedirectStdError path",
             [&] { environment->RedirectStdError(WithNul(before + "/err"), Str("w")); }},
            {"RedirectStdOutput mode",
             [&] { environment->RedirectStdOutput(Str((before + "/out").c_str()), WithNul("w")); }},
        };
        // The child hands its count back as the exit status. Seven calls and four checks can add
        // at most 11, well within the 255 a status can hold.
        int failures = 0;
        for (const auto& c : cases) {
          try {
            c.call();
            // Reached only when the call returned, which means the text was accepted.
            ++failures;
          } catch (const system::KTSysError& e) {
            if (e.Code() != EINVAL) ++failures;
          }
        }
        char cwd[1024];
        // The folder must still be the one entered above, not the "/" that the cut text names.
        if (getcwd(cwd, sizeof cwd) == nullptr || before != cwd) ++failures;
        const char* value = getenv("KT_NUL_TEST");
        // Covers both ways of losing the value: being overwritten with "changed" and being unset.
        if (value == nullptr || std::string(value) != "kept") ++failures;
        // Opening a redirect target with mode "w" would have created the file, so its absence
        // shows that nothing was opened.
        if (access((before + "/err").c_str(), F_OK) == 0) ++failures;
        if (access((before + "/out").c_str(), F_OK) == 0) ++failures;
        return failures;
      }),
      0);
}

TEST_F(NulTextTest, AProcessWithItAnywhereIsNotStarted) {
  // The script's only effect is to create this file, so its presence tells whether a shell ran.
  const std::string mark = Path("ran");
  const std::string script = "touch " + mark;
  // Prepares the process but doesn't launch it, so each case can still change the folder or a
  // variable first.
  auto shell = [&](IKTString* command, data::IKTList* arguments) {
    IKTProcess* process = IKTProcess::Process(command);
    process->Arguments(arguments);
    return process;
  };
  // The null pointer ends the argument list.
  data::IKTList* touch = data::IKTList::ListWithArgs(Str("-c"), Str(script.c_str()), nullptr);
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // Each case puts the NUL in one place and keeps the rest valid. Cut at the NUL, command and
  // script would still be "/bin/sh" and a complete "touch", so a process started by mistake would
  // leave the mark.
  const Case cases[] = {
      {"command", [&] { IKTProcess::Launch(WithNul("/bin/sh", "junk"), touch); }},
      {"argument",
       [&] {
         shell(Str("/bin/sh"),
               data::IKTList::ListWithArgs(Str("-c"), WithNul(script, "junk"), nullptr))
             ->Launch();
       }},
      {"working directory",
       [&] { shell(Str("/bin/sh"), touch)->WorkingDirectory(WithNul("/tmp"))->Launch(); }},
      {"variable name",
       [&] {
         IKTProcess* process = shell(Str("/bin/sh"), touch);
         // Setting and launching are both part of the tested call, so the refusal may come from
         // either.
         process->Environment()->Set(WithNul("KT_NAME"), Str("1"));
         process->Launch();
       }},
      {"variable value",
       [&] {
         IKTProcess* process = shell(Str("/bin/sh"), touch);
         process->Environment()->Set(Str("KT_NAME"), WithNul("1"));
         process->Launch();
       }},
  };
  for (const Case& c : cases) ExpectRefused(c.name, c.call);
  // Nothing was started that could have run the script.
  usleep(100 * 1000);
  EXPECT_NE(access(mark.c_str(), F_OK), 0);
  // The same launch without the NUL runs.
  IKTProcess* process = shell(Str("/bin/sh"), touch)->Launch();
  // The exit code and the mark are looked at only after the process has ended.
  process->WaitFor();
  EXPECT_EQ(process->ExitCode(), 0);
  EXPECT_EQ(access(mark.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace ktfoundation
