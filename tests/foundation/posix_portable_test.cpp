// The calls that only some systems have in their best form, or that systems spell differently.
// This file is built twice: against the library as it is, and against the forms every POSIX
// system has, with Darwin's spellings where Darwin has its own (what Darwin builds).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTFileChannel.h"
#include "foundation/net/Bsd.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/KTSysError.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/IKTDate.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using net::Bsd;
using posix::Portable;
using posix::Posix;
using testing_support::IsCloseOnExec;
using testing_support::PoolTest;
using testing_support::ReadFileText;
using testing_support::RunInChild;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;
using testing_support::WriteFileText;

class PortableTest : public PoolTest {};

TEST_F(PortableTest, EveryDescriptorTheWrappersMakeIsCloseOnExec) {
  std::vector<int> made;
  int ends[2];
  Posix::Pipe(ends[0], ends[1]);
  made.insert(made.end(), ends, ends + 2);
  Posix::Socketpair(ends[0], ends[1], AF_UNIX, SOCK_STREAM, 0);
  made.insert(made.end(), ends, ends + 2);
  made.push_back(Posix::Dup(STDIN_FILENO));

  TempDir folder;
  sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string path = folder.Path("s");
  strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int server = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  Bsd::Bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  Bsd::Listen(server, 1);
  const int client = Bsd::Socket(AF_UNIX, SOCK_STREAM, 0);
  Bsd::Connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  made.insert(made.end(), {server, client, Bsd::Accept(server, nullptr, nullptr)});

  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_TRUE(IsCloseOnExec(made[i])) << "descriptor " << i;
    close(made[i]);
  }
}

TEST_F(PortableTest, CloseFromClosesEveryDescriptorFromTheFirstOn) {
  EXPECT_EQ(RunInChild([] {
              // Gaps on the way: the closing does not stop at the first free number.
              const int kept = open("/dev/null", O_RDONLY);
              const int first = kept + 1;
              const int a = dup2(kept, first + 2);
              const int b = dup2(kept, first + 40);
              if (a == -1 || b == -1) return 1;
              Portable::CloseFrom(first, getdtablesize());
              struct stat record;
              if (fstat(kept, &record) != 0) return 2;
              if (fstat(a, &record) == 0 || fstat(b, &record) == 0) return 3;
              return 0;
            }),
            0);
}

TEST_F(PortableTest, ErrorTextsAreTheSystemsAndNAWithout) {
  EXPECT_STREQ(Portable::ErrorText(ENOENT), "No such file or directory");
  EXPECT_STREQ(Portable::ErrorText(EACCES), "Permission denied");
  for (int code : {0, -1, 100000}) EXPECT_EQ(Portable::ErrorText(code), nullptr) << code;
  EXPECT_EQ(Text(system::PosixError::ToString(EEXIST)), "File exists");
  EXPECT_EQ(Text(system::PosixError::ToString(0)), "N/A");
  // The same place every time: the texts become literals, which keep the pointer.
  EXPECT_EQ(Portable::ErrorText(EEXIST), Portable::ErrorText(EEXIST));
}

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

bool SigpipeBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

// Each way of writing to a socket or pipe whose other end is closed answers EPIPE (the child dies
// of a SIGPIPE that gets through), leaves no SIGPIPE pending and the thread's mask as it was.
TEST_F(PortableTest, WritesToAGoneReaderAreEpipeAndLeaveNoSigpipe) {
  const auto viaWrapper = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const system::KTSysError& e) {
      errno = e.Code();
      return -1;
    }
    return 0;
  };
  const struct {
    const char* name;
    bool socket;
    std::function<int(int)> write;
  } cases[] = {
      {"Portable::Send", true,
       [](int fd) { return static_cast<int>(Portable::Send(fd, "x", 1, 0)); }},
      {"Portable::Write to a socket", true,
       [](int fd) { return static_cast<int>(Portable::Write(fd, "x", 1)); }},
      {"Portable::Write to a pipe", false,
       [](int fd) { return static_cast<int>(Portable::Write(fd, "x", 1)); }},
      {"Bsd::Send", true, [&](int fd) { return viaWrapper([fd] { Bsd::Send(fd, "x", 1, 0); }); }},
      {"a socket's channel", true,
       [&](int fd) { return viaWrapper([fd] { io::IKTChannel::Wrap(fd, true)->Write("x", 1); }); }},
      {"a pipe's channel", false,
       [&](int fd) { return viaWrapper([fd] { io::IKTChannel::Wrap(fd, true)->Write("x", 1); }); }},
  };
  for (const auto& c : cases) {
    const int status = RunInChild([&c] {
      signal(SIGPIPE, SIG_DFL);
      int ends[2];
      if ((c.socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends)) != 0) return 1;
      close(ends[0]);
      if (c.write(ends[1]) != -1 || errno != EPIPE) return 2;
      if (SigpipePending()) return 3;
      if (SigpipeBlocked()) return 4;
      return 0;
    });
    EXPECT_EQ(status, 0) << c.name;
  }
}

// A thread that blocks SIGPIPE itself keeps what its writes raise: the signal stays pending for
// it to take.
TEST_F(PortableTest, ASigpipeForAThreadThatBlocksItStaysPending) {
  const int status = RunInChild([] {
    signal(SIGPIPE, SIG_DFL);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    int ends[2];
    if (pipe(ends) != 0) return 1;
    close(ends[0]);
    if (Portable::Write(ends[1], "x", 1) != -1 || errno != EPIPE) return 2;
    if (!SigpipePending()) return 3;
    if (!SigpipeBlocked()) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// Files opened to stay out of the cache read and write as any other; where the system takes the
// advice, a failure names the call.
TEST_F(PortableTest, FilesKeptOutOfTheCacheReadAndWriteAsOthers) {
  TempDir folder;
  const std::string path = folder.Path("f");
  io::IKTFileChannel::Create(Str(path.c_str()), io::IKTFileChannel::kWrite |
                                                    io::IKTFileChannel::kCreate |
                                                    io::IKTFileChannel::kNoCache)
      ->Write("written", 7);
  char text[8] = {};
  EXPECT_EQ(io::IKTFileChannel::Create(Str(path.c_str()),
                                       io::IKTFileChannel::kRead | io::IKTFileChannel::kNoCache)
                ->Read(text, sizeof text),
            7u);
  EXPECT_STREQ(text, "written");

  char call[64] = {};
  const int closed = open("/dev/null", O_RDONLY);
  close(closed);
  const int code = Portable::AvoidCache(closed, call, sizeof call);
  if (code != 0) {
    EXPECT_EQ(code, EBADF);
    EXPECT_NE(std::string(call).find("(" + std::to_string(closed) + ", "), std::string::npos)
        << call;
  }
}

// With the stream's lock held: the flush writes what the stream holds, the discard forgets what
// it read ahead and its end-of-file mark.
TEST_F(PortableTest, LockedStreamsFlushAndForget) {
  TempDir folder;
  const std::string path = folder.Path("f");
  FILE* out = fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  fputs("abcdef", out);
  EXPECT_EQ(ReadFileText(path), "");
  flockfile(out);
  EXPECT_EQ(Portable::FlushLocked(out), 0);
  funlockfile(out);
  EXPECT_EQ(ReadFileText(path), "abcdef");
  fclose(out);

  FILE* in = fopen(path.c_str(), "r");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(getc(in), 'a');
  // The stream took the whole file; the descriptor is moved back without its knowing.
  ASSERT_EQ(lseek(fileno(in), 2, SEEK_SET), 2);
  flockfile(in);
  Portable::DiscardLocked(in);
  funlockfile(in);
  EXPECT_EQ(getc(in), 'c');
  while (getc(in) != EOF) {
  }
  EXPECT_TRUE(feof(in));
  flockfile(in);
  Portable::DiscardLocked(in);
  funlockfile(in);
  EXPECT_FALSE(feof(in));
  fclose(in);
}

TEST_F(PortableTest, ModificationTimesToTheNanosecond) {
  TempDir folder;
  const std::string path = folder.Path("f");
  WriteFileText(path, "x");
  const timespec times[2] = {{1, 0}, {1234567890, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct stat record;
  ASSERT_EQ(stat(path.c_str(), &record), 0);
  const timespec changed = Portable::ModificationTime(record);
  EXPECT_EQ(changed.tv_sec, 1234567890);
  EXPECT_EQ(changed.tv_nsec, 123456789);
  EXPECT_NEAR(io::IKTFile::ModDate(Str(path.c_str()))->GetTime(), 1234567890.123456789, 1e-6);
}

}  // namespace
}  // namespace ktfoundation
