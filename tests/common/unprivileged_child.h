// Runs a piece of a test in a forked child that file permissions apply to: as root (CI) the child
// becomes the user "nobody" (65534) with no supplementary groups; as anyone else it stays who it
// is. The child gets a fresh folder of its own, which is also its HOME, and the processes it
// starts run as the same user.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace tav::testing {

constexpr uid_t kUnprivilegedId = 65534;

// Runs body(folder) in the child; its test failures fail the calling test.
inline void RunUnprivileged(const std::function<void(const std::string& folder)>& body) {
  std::string pattern = std::filesystem::temp_directory_path() / "tav-unprivileged-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
  }

  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
                 setuid(kUnprivilegedId) != 0)) {
      std::fprintf(stderr, "cannot become an unprivileged user\n");
      _exit(1);
    }
    setenv("HOME", folder.c_str(), 1);
    body(folder);
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // What the child locked away is opened up again so that all of it can go.
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    chmod(it->path().c_str(), 0700);
  }
  chmod(folder.c_str(), 0700);
  std::filesystem::remove_all(folder, ignored);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged child failed (status " << status << "); see its output above";
}

}  // namespace tav::testing
