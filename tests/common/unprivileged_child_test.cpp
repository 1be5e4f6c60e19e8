#include "common/unprivileged_child.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/read_whole_file.h"
#include "common/scratch_folder.h"

namespace {

using tav::testing::PermissionBits;
using tav::testing::ReadWholeFile;
using tav::testing::RunUnprivileged;
using tav::testing::ScratchFolder;
using tav::testing::WriteBytes;

// errno of opening the path for reading, 0 when it opens.
int OpenError(const std::string& path, int flags = O_RDONLY) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

// A tree inside a folder only root may search: the child reaches what it was told about and the
// entries beside it, while every permission bit still holds for it.
TEST(UnprivilegedChildTest, ReachesNamedFilesThroughClosedFoldersAndNothingElse) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  ScratchFolder scratch;
  const std::string closed = scratch / "closed";
  const std::string tree = closed + "/tree";
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((tree + "/private").c_str(), 0700), 0);
  WriteBytes(tree + "/program", "program");
  WriteBytes(tree + "/secret", "secret");
  WriteBytes(tree + "/private/inner", "inner");
  WriteBytes(closed + "/beside", "beside");
  ASSERT_EQ(chmod((tree + "/secret").c_str(), 0600), 0);
  ASSERT_EQ(symlink("tree", (closed + "/link").c_str()), 0);

  RunUnprivileged({tree + "/program"}, [&](const std::string&) {
    ASSERT_NE(geteuid(), 0u);
    EXPECT_EQ(ReadWholeFile(tree + "/program"), "program");
    EXPECT_EQ(ReadWholeFile(closed + "/link/program"), "program");
    EXPECT_EQ(ReadWholeFile(closed + "/beside"), "beside");
    const struct {
      std::string path;
      int flags;
      int error;
    } refused[] = {
        {tree + "/secret", O_RDONLY, EACCES},          {tree + "/private/inner", O_RDONLY, EACCES},
        {tree + "/new", O_WRONLY | O_CREAT, EACCES},   {closed + "/beside", O_WRONLY, EACCES},
        {closed + "/new", O_WRONLY | O_CREAT, EACCES},
    };
    for (const auto& c : refused) {
      EXPECT_EQ(OpenError(c.path, c.flags), c.error) << c.path;
    }
    // The closed folder may be passed through, not listed.
    EXPECT_EQ(opendir(closed.c_str()), nullptr);
    EXPECT_EQ(errno, EACCES);
  });

  // Outside the child nothing changed.
  EXPECT_EQ(PermissionBits(closed), 0700u);
  EXPECT_EQ(ReadWholeFile(tree + "/program"), "program");
  EXPECT_EQ(ReadWholeFile("/proc/self/mountinfo").find(closed), std::string::npos);
}

// The child's own folder is reachable too when the temporary folder it is made in is closed.
TEST(UnprivilegedChildTest, ItsFolderIsReachableInAClosedTemporaryFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  ScratchFolder scratch;
  const std::string closed = scratch / "closed";
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TMPDIR", closed.c_str(), 1);
    RunUnprivileged([&](const std::string& folder) {
      EXPECT_EQ(folder.rfind(closed + "/", 0), 0u) << folder;
      WriteBytes(folder + "/file", "written");
      EXPECT_EQ(ReadWholeFile(folder + "/file"), "written");
    });
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
