/*
 * Checks Darwin's atomic add, spin lock, program arguments, environment and executable path
 * against what Linux itself reports. The threaded tests compare a final count with the number of
 * increments made. The argument test relies on a global that is filled before main and is later
 * compared with /proc/self/cmdline, while the path test uses /proc/self/exe as its reference.
 */
#include <crt_externs.h>
#include <libkern/OSAtomic.h>
#include <mach-o/dyld.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lives in static storage without a constructor: usable from any static initialiser.
OSSpinLock g_lock = OS_SPINLOCK_INIT;
// A plain integer: eight threads adding 20,000 each reach 160,000 reliably only if the lock keeps
// them apart.
int32_t g_guarded = 0;

TEST(OSAtomic, AddAnswersTheNewValue) {
  volatile int32_t v = 5;
  EXPECT_EQ(OSAtomicAdd32Barrier(3, &v), 8);
  EXPECT_EQ(OSAtomicAdd32Barrier(-8, &v), 0);
  EXPECT_EQ(OSAtomicAdd32Barrier(-1, &v), -1);
}

TEST(OSAtomic, AddIsAtomicAcrossThreads) {
  volatile int32_t v = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&v] {
      for (int i = 0; i < 100000; ++i) OSAtomicAdd32Barrier(1, &v);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(v, 800000);
}

TEST(OSSpinLock, ExcludesOtherThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 20000; ++i) {
        OSSpinLockLock(&g_lock);
        g_guarded = g_guarded + 1;
        OSSpinLockUnlock(&g_lock);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_guarded, 160000);
  EXPECT_TRUE(OSSpinLockTry(&g_lock));
  // Trying a lock that is already held answers false at once, even on the thread that holds it.
  EXPECT_FALSE(OSSpinLockTry(&g_lock));
  OSSpinLockUnlock(&g_lock);
}

// The kernel ends each argument with a null byte, so splitting on that byte keeps spaces and empty
// arguments intact.
std::vector<std::string> ProcCmdline() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return args;
}

// Read by a static initialiser, before main (and before the test framework edits argv).
struct ArgumentsAtStart {
  // Set before the constructor body runs, which the loop there depends on.
  int argc = *_NSGetArgc();
  std::vector<std::string> argv;
  ArgumentsAtStart() {
    for (int i = 0; i < argc; ++i) argv.emplace_back((*_NSGetArgv())[i]);
  }
};
const ArgumentsAtStart g_at_start;

TEST(CrtExterns, ArgumentsAreKnownToStaticInitialisers) {
  std::vector<std::string> expected = ProcCmdline();
  EXPECT_EQ(g_at_start.argc, static_cast<int>(expected.size()));
  EXPECT_EQ(g_at_start.argv, expected);
}

TEST(CrtExterns, EnvironmentFollowsSetenv) {
  ASSERT_EQ(setenv("TAV_DARWIN_TEST", "42", 1), 0);
  bool found = false;
  for (char** e = *_NSGetEnviron(); *e != nullptr; ++e) {
    if (std::strcmp(*e, "TAV_DARWIN_TEST=42") == 0) found = true;
  }
  EXPECT_TRUE(found);
  unsetenv("TAV_DARWIN_TEST");
}

TEST(Dyld, ExecutablePathAndSizeRule) {
  char expected[PATH_MAX];
  // readlink adds no terminating null, so a byte is reserved and the end is written by hand.
  ssize_t n = readlink("/proc/self/exe", expected, sizeof expected - 1);
  ASSERT_GT(n, 0);
  expected[n] = '\0';

  char small[4];
  uint32_t size = sizeof small;
  EXPECT_EQ(_NSGetExecutablePath(small, &size), -1);
  // The failed call stores the size it needs, counting the terminating null, and a buffer of
  // exactly that size is then enough.
  EXPECT_EQ(size, static_cast<uint32_t>(n) + 1);

  std::vector<char> exact(size);
  EXPECT_EQ(_NSGetExecutablePath(exact.data(), &size), 0);
  EXPECT_STREQ(exact.data(), expected);
}

}  // namespace
