// Runs a piece of a test in a forked child whose home folder, as the user database names it, is
// an empty temporary folder: a private mount namespace binds the folder over the real home, so
// nothing the child (or any process it starts) writes there reaches the real one.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "common/home_namespace.h"

namespace tav::testing {

// How a child gets its private home folder: answers what failed, or "".
using PrivateHomeEntry =
    std::function<std::string(const std::string& folder, const std::string& home)>;

// Runs body(home) in a forked child with an empty private home folder; its test failures fail
// the calling test. Where no private home can be had the test fails too: skipped, it would prove
// nothing and could write into the real home folder.
inline void RunWithPrivateHome(const std::function<void(const std::string& home)>& body,
                               const PrivateHomeEntry& enter = EnterPrivateHome) {
  const std::string home = UserDatabaseHome();
  if (home.empty() || !std::filesystem::is_directory(home)) {
    ADD_FAILURE() << "no private home: the user has no home folder (\"" << home
                  << "\") to stand in for";
    return;
  }
  std::string pattern = std::filesystem::temp_directory_path() / "tav-home-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) FAIL() << "mkdtemp failed";
  const std::string folder = pattern;

  int report[2];
  ASSERT_EQ(pipe(report), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    const std::string failed = enter(folder, home);
    if (!failed.empty()) {
      (void)!write(report[1], failed.data(), failed.size());
      _exit(2);
    }
    // An exception must not take the child back into the test runner, which would go on to
    // run the remaining tests a second time beside the parent.
    try {
      body(home);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "exception in the child with the private home: " << error.what();
    } catch (...) {
      ADD_FAILURE() << "exception in the child with the private home";
    }
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  close(report[1]);
  std::string why;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) why.append(buffer, n);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
    ADD_FAILURE() << "no private home: " << why
                  << " (the test needs a mount namespace of its own, as root or with user "
                     "namespaces)";
    return;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child with the private home failed (status " << status << "); see its output above";
}

}  // namespace tav::testing
