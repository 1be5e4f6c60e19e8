// The private home folder of end-to-end tests: the child sees an empty one, the real one stays
// untouched, and a test that cannot have one fails instead of passing unseen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/private_home.h"

namespace {

using tav::testing::RunWithPrivateHome;
using tav::testing::UserDatabaseHome;

TEST(PrivateHomeTest, TheChildWritesIntoAnEmptyFolderOverTheRealHome) {
  const std::string marker = "tav-private-home-marker";
  RunWithPrivateHome([&](const std::string& home) {
    EXPECT_EQ(home, UserDatabaseHome());
    EXPECT_TRUE(std::filesystem::is_empty(home));
    std::ofstream(home + "/" + marker) << "written in the child";
  });
  EXPECT_FALSE(std::filesystem::exists(UserDatabaseHome() + "/" + marker));
}

TEST(PrivateHomeTest, ATestThatCannotHaveOneFails) {
  EXPECT_NONFATAL_FAILURE(RunWithPrivateHome([](const std::string&) {},
                                             [](const std::string&, const std::string&) {
                                               return std::string("no private mount namespace");
                                             }),
                          "no private home: no private mount namespace");
}

}  // namespace
