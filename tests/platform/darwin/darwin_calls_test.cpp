// The Darwin calls whose Linux mechanism differs: thread names, relative timed waits, the main
// thread, readdir_r, kqueue and sysctlbyname.
#include <dirent.h>
#include <pthread.h>
#include <sys/event.h>
#include <sys/sysctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Answers for the calling thread only, so the worker below has to call it itself.
std::string CurrentThreadName() {
  char name[64] = {};
  EXPECT_EQ(pthread_getname_np(pthread_self(), name, sizeof name), 0);
  return name;
}

TEST(PthreadSetname, NamesTheCallingThreadCutOnAUtf8Boundary) {
  struct Case {
    const char* given;
    const char* kept;
  };
  // A name keeps at most 15 bytes, and a character that would straddle the limit is dropped whole.
  // In the last case 12 letters and a three-byte character make exactly 15, so nothing is cut.
  const Case cases[] = {
      {"Main", "Main"},
      {"", ""},
      {"exactly-15-byte", "exactly-15-byte"},
      {"KTThread-123456789", "KTThread-123456"},
      // "ü" is two bytes at offsets 14 and 15: the cut backs off before it.
      {"abcdefghijklmn\xc3\xbc", "abcdefghijklmn"},
      // A three-byte "€" at offsets 13 to 15.
      {"abcdefghijklm\xe2\x82\xac", "abcdefghijklm"},
      {"abcdefghijkl\xe2\x82\xac", "abcdefghijkl\xe2\x82\xac"},
  };
  // The renaming happens on a thread of its own, which leaves the test runner's name alone. The
  // join keeps cases alive for as long as the worker reads it.
  std::thread worker([&cases] {
    for (const Case& c : cases) {
      EXPECT_EQ(pthread_setname_np(c.given), 0) << c.given;
      EXPECT_EQ(CurrentThreadName(), c.kept) << c.given;
    }
  });
  worker.join();
}

TEST(PthreadMain, OnlyTheMainThreadAnswersOne) {
  EXPECT_EQ(pthread_main_np(), 1);
  // Starts at -1 so that a thread that never stored its answer cannot pass for the expected 0.
  int other = -1;
  std::thread([&other] { other = pthread_main_np(); }).join();
  EXPECT_EQ(other, 0);
}

struct Waitable {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  bool signalled = false;
};

TEST(PthreadCondRelative, TimesOutAfterTheInterval) {
  Waitable w;
  const timespec interval = {0, 50 * 1000 * 1000};
  const auto start = std::chrono::steady_clock::now();
  pthread_mutex_lock(&w.mutex);
  // A wait may wake without a signal and return 0, so it is repeated until it fails. Each repeat
  // starts a fresh 50 ms, which can only lengthen the total and keeps the lower bound valid.
  int result = 0;
  while (result == 0) result = pthread_cond_timedwait_relative_np(&w.cond, &w.mutex, &interval);
  pthread_mutex_unlock(&w.mutex);
  EXPECT_EQ(result, ETIMEDOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(PthreadCondRelative, WakesWhenSignalled) {
  Waitable w;
  std::thread signaller([&w] {
    pthread_mutex_lock(&w.mutex);
    w.signalled = true;
    pthread_cond_signal(&w.cond);
    pthread_mutex_unlock(&w.mutex);
  });
  // The minute is only a limit for a lost signal; normally the wait ends as soon as the signaller
  // has run.
  const timespec interval = {60, 0};
  pthread_mutex_lock(&w.mutex);
  int result = 0;
  // The flag is tested under the mutex before waiting. If the signaller got there first, its
  // signal is already past, and the loop is skipped with result still 0.
  while (!w.signalled && result == 0) {
    result = pthread_cond_timedwait_relative_np(&w.cond, &w.mutex, &interval);
  }
  pthread_mutex_unlock(&w.mutex);
  signaller.join();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(w.signalled);
}

TEST(PthreadCondRelative, RefusesMalformedIntervals) {
  Waitable w;
  pthread_mutex_lock(&w.mutex);
  // Nanoseconds must lie between 0 and 999,999,999, so the third interval is one too many.
  const timespec bad[] = {{-1, 0}, {0, -1}, {0, 1000 * 1000 * 1000}};
  for (const timespec& interval : bad) {
    EXPECT_EQ(pthread_cond_timedwait_relative_np(&w.cond, &w.mutex, &interval), EINVAL);
  }
  EXPECT_EQ(pthread_cond_timedwait_relative_np(&w.cond, &w.mutex, nullptr), EINVAL);
  pthread_mutex_unlock(&w.mutex);
}

// A folder with a few files, removed again at the end.
class Folder {
 public:
  Folder() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/darwin_dirent_XXXXXX";
    path_ = mkdtemp(pattern);
    for (const char* name : {"a", "bb", "a-name-that-is-rather-longer-than-the-others"}) {
      names_.insert(name);
      std::string file = path_ + "/" + name;
      FILE* f = fopen(file.c_str(), "w");
      fclose(f);
    }
  }
  ~Folder() {
    // rmdir removes only an empty folder, so the files have to go first.
    for (const std::string& name : names_) unlink((path_ + "/" + name).c_str());
    rmdir(path_.c_str());
  }
  const std::string& path() const { return path_; }
  const std::set<std::string>& names() const { return names_; }

 private:
  std::string path_;
  std::set<std::string> names_;
};

TEST(ReaddirR, ReadsEveryEntryIntoTheCallersRecordThenEnds) {
  Folder folder;
  DIR* dir = opendir(folder.path().c_str());
  ASSERT_NE(dir, nullptr);
  std::set<std::string> seen;
  struct dirent entry;
  struct dirent* result = nullptr;
  // A marker value that would show any write to errno, since readdir_r reports errors through its
  // return value.
  errno = 1234;
  for (;;) {
    ASSERT_EQ(readdir_r(dir, &entry, &result), 0);
    // The end of the folder is a successful call with a null result, not an error code.
    if (result == nullptr) break;
    EXPECT_EQ(result, &entry);
    seen.insert(entry.d_name);
  }
  EXPECT_EQ(errno, 1234) << "errno is left alone";
  closedir(dir);
  std::set<std::string> expected = folder.names();
  expected.insert(".");
  expected.insert("..");
  EXPECT_EQ(seen, expected);
}

TEST(Kqueue, FailsWithEnosys) {
  errno = 0;
  EXPECT_EQ(kqueue(), -1);
  EXPECT_EQ(errno, ENOSYS);
  struct kevent change;
  EV_SET(&change, 0, EVFILT_READ, EV_ADD, 0, 0, nullptr);
  // EV_SET only fills in the struct, so it works even though the calls themselves are refused.
  EXPECT_EQ(change.filter, EVFILT_READ);
  errno = 0;
  EXPECT_EQ(kevent(3, &change, 1, nullptr, 0, nullptr), -1);
  EXPECT_EQ(errno, ENOSYS);
}

TEST(Sysctlbyname, KnownNamesFollowDarwinsSizeRules) {
  int cpus = 0;
  // The size goes both ways: the room in the buffer on the way in, the bytes of the value on the
  // way out.
  size_t size = sizeof cpus;
  ASSERT_EQ(sysctlbyname("hw.ncpu", &cpus, &size, nullptr, 0), 0);
  EXPECT_EQ(size, sizeof cpus);
  EXPECT_EQ(cpus, static_cast<int>(sysconf(_SC_NPROCESSORS_CONF)));

  uint64_t memory = 0;
  size = sizeof memory;
  ASSERT_EQ(sysctlbyname("hw.memsize", &memory, &size, nullptr, 0), 0);
  EXPECT_GT(memory, 0u);

  // With a null buffer the call only reports the size needed, which then sizes the string for the
  // second call.
  size = 0;
  ASSERT_EQ(sysctlbyname("kern.hostname", nullptr, &size, nullptr, 0), 0);
  std::string host(size, '\0');
  ASSERT_EQ(sysctlbyname("kern.hostname", &host[0], &size, nullptr, 0), 0);
  // One byte is held back so that the zero-filled array still ends the string if the name fills
  // the rest.
  char expected[256] = {};
  gethostname(expected, sizeof expected - 1);
  EXPECT_STREQ(host.c_str(), expected);

  // A buffer too short for the name gives ENOMEM, not a shortened name.
  char small[1];
  size = sizeof small;
  errno = 0;
  EXPECT_EQ(sysctlbyname("kern.hostname", small, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOMEM);
  errno = 0;
  EXPECT_EQ(sysctlbyname("hw.nosuchname", &cpus, &size, nullptr, 0), -1);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  size = sizeof cpus;
  // Passing a new value is an attempt to write, which is refused with EPERM.
  EXPECT_EQ(sysctlbyname("hw.ncpu", nullptr, &size, &cpus, sizeof cpus), -1);
  EXPECT_EQ(errno, EPERM);
}

}  // namespace
