// The calls that only some systems have in their best form. This file is built twice: against
// the library as it is, and against the forms every POSIX system has (what Darwin builds).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/net/Bsd.h"
#include "foundation/posix/Portable.h"
#include "foundation/posix/Posix.h"
#include "foundation/system/PosixError.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using net::Bsd;
using posix::Portable;
using posix::Posix;
using testing_support::IsCloseOnExec;
using testing_support::PoolTest;
using testing_support::RunInChild;
using testing_support::TempDir;
using testing_support::Text;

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

}  // namespace
}  // namespace ktfoundation
