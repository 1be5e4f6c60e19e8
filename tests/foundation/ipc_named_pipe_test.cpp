// Named pipes and pipe servers: connecting, names, time-outs, buffer sizes, closing, and many
// clients at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collection_test_support.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNotYetImplemented.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTNamedPipe.h"
#include "foundation/io/IKTPipeServer.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/io/KTTimeOut.h"
#include "foundation/system/KTSysError.h"
#include "foundation_test_support.h"
#include "io_test_support.h"
#include "thread_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTString;
using io::IKTChannel;
using io::IKTNamedPipe;
using io::IKTPipeServer;
using testing_support::MessageOf;
using testing_support::PoolTest;
using testing_support::SecondsSince;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;

// Drives named pipes and their servers over real socket files in a temporary folder of each test.
// Most tests start a server, connect a client to its name and take the other end from Accept, then
// check traffic, limits or closing from both sides. A connection succeeds before it is accepted,
// so one thread can play both parts; the tests for waking a blocked accept and for many clients
// use more threads, and each of those sets up its own pool.
class NamedPipeTest : public PoolTest {
 protected:
  IKTString* Name(const std::string& leaf) { return Str(folder_.Path(leaf).c_str()); }

  // Being static, this can be called from the client threads' lambdas, which do not capture the
  // fixture.
  static IKTNamedPipe* Connect(IKTString* name) {
    return IKTNamedPipe::StreamPipe(name, IKTNamedPipe::kDefault, 0, 0);
  }

  static bool Exists(IKTString* path) {
    struct stat record;
    return stat(path->UTF8String(), &record) == 0;
  }

  // Removed with its content when the fixture goes, so a socket file that a test leaves behind
  // cannot collide with the next one.
  TempDir folder_;
};

TEST_F(NamedPipeTest, ClientAndAcceptedEndTalkBothWays) {
  IKTString* name = Name("server");
  IKTPipeServer* server = IKTPipeServer::StreamServer(name);
  EXPECT_TRUE(server->IsOpen());
  EXPECT_EQ(Text(server->Name()), Text(name));
  IKTNamedPipe* client = Connect(name);
  EXPECT_EQ(Text(client->Name()), Text(name));
  // Accept answers a plain channel; the cast yields null if it is not a named pipe, and the
  // assertion stops the test before anything uses it.
  IKTNamedPipe* accepted = dynamic_cast<IKTNamedPipe*>(server->Accept());
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(Text(accepted->Name()), Text(server->Name()));

  client->WriteFully("ping", 4);
  // Zeroed and one byte longer than the four that are read, so the text stays terminated for the
  // comparisons.
  char buffer[5] = {};
  accepted->ReadFully(buffer, 4);
  EXPECT_STREQ(buffer, "ping");
  accepted->WriteFully("pong", 4);
  client->ReadFully(buffer, 4);
  EXPECT_STREQ(buffer, "pong");
  accepted->Flush();

  client->Close();
  EXPECT_EQ(client->OSHandle(), -1);
  // A second Close must do nothing, as the handle is already -1.
  client->Close();
  // With the peer closed and nothing left to read, a read answers 0 instead of raising.
  EXPECT_EQ(accepted->Read(buffer, sizeof buffer), 0u);
}

TEST_F(NamedPipeTest, WritingToAPeerThatWentAwayRaisesEPIPE) {
  IKTString* name = Name("server");
  IKTPipeServer* server = IKTPipeServer::StreamServer(name);
  IKTNamedPipe* client = Connect(name);
  // The accepted end is closed at once, which leaves the client connected to nobody.
  server->Accept()->Close();
  int code = 0;
  // The first write may still land in the buffer before the reset is seen.
  for (int i = 0; i < 100 && code == 0; ++i) {
    try {
      client->Write("x", 1);
    } catch (const system::KTSysError& e) {
      // A code other than 0 also ends the loop; if no write ever raises, the code stays 0 and the
      // check below fails after 100 tries.
      code = e.Code();
    }
  }
  EXPECT_EQ(code, EPIPE);
}

TEST_F(NamedPipeTest, NameLengthLimit) {
  // The folder's path, a '/', and a leaf that makes up the rest.
  const size_t prefix = folder_.Path().size() + 1;
  // The subtractions below are unsigned, so a prefix longer than the limit would wrap to a huge
  // leaf length.
  ASSERT_LT(prefix, 100u);
  const std::string fits = folder_.Path(std::string(103 - prefix, 'n'));
  // With the folder "/tmp/kt-io-test-XXXXXX" the prefix is 22 + 1 = 23, so the fitting leaf has 80
  // letters and this one 81, which makes 104 bytes. The limit of 103 is the library's own; a Linux
  // socket address has room for a little more.
  const std::string tooLong = folder_.Path(std::string(104 - prefix, 'n'));
  ASSERT_EQ(fits.size(), 103u);
  IKTPipeServer* server = IKTPipeServer::StreamServer(Str(fits.c_str()));
  EXPECT_EQ(Text(server->Name()), fits);
  IKTNamedPipe* client = Connect(Str(fits.c_str()));
  EXPECT_NE(client->OSHandle(), -1);

  EXPECT_EQ(
      MessageOf<base::KTException>([&] { IKTPipeServer::StreamServer(Str(tooLong.c_str())); }),
      "Invalid Unix Socket name: " + tooLong);
  EXPECT_EQ(MessageOf<base::KTException>([&] { Connect(Str(tooLong.c_str())); }),
            "Invalid Unix Socket name: " + tooLong);
  // Names Linux would take somewhere else than the file system.
  EXPECT_EQ(MessageOf<base::KTException>([&] { IKTPipeServer::StreamServer(Str("")); }),
            "Invalid Unix Socket name: ");
  const char16_t withNul[] = u"/tmp/a\0b";
  // The length is passed because the text contains a NUL: eight units, of which a terminated
  // string would show just the first six, "/tmp/a".
  IKTString* nul = IKTString::String(reinterpret_cast<const uint16_t*>(withNul), 8);
  EXPECT_THROW(IKTPipeServer::StreamServer(nul), base::KTException);
}

TEST_F(NamedPipeTest, ReadThatOutlastsTheTimeOutClosesThePipe) {
  IKTString* name = Name("server");
  IKTPipeServer* server = IKTPipeServer::StreamServer(name);
  IKTNamedPipe* client = Connect(name);
  // The accepted end stays open in the pool, so the read waits instead of ending.
  server->Accept();
  // Zero stands for no limit, which is what a new pipe has.
  EXPECT_EQ(client->GetTimeout(), 0.0);
  EXPECT_EQ(client->SetTimeout(0.2), client);
  EXPECT_NEAR(client->GetTimeout(), 0.2, 1e-3);
  const auto start = std::chrono::steady_clock::now();
  char byte;
  EXPECT_EQ(MessageOf<io::KTTimeOut>([&] { client->Read(&byte, 1); }), "Pipe operation timed out");
  // Somewhat less than the 0.2 seconds asked for, to allow for timer rounding, yet enough to show
  // that the read really waited.
  EXPECT_GE(SecondsSince(start), 0.15);
  // A timed-out pipe is closed, so later steps need a new connection, as the next check makes.
  EXPECT_EQ(client->OSHandle(), -1);

  EXPECT_EQ(MessageOf<base::KTIllegalArgument>([&] { Connect(name)->SetTimeout(-1); }),
            "timeout < 0");
}

// The system counts time-outs in microseconds, where less would read as no limit at all.
TEST_F(NamedPipeTest, ATimeOutBelowAMicrosecondStillLimits) {
  IKTString* name = Name("server");
  IKTPipeServer* server = IKTPipeServer::StreamServer(name);
  // Cut to whole microseconds, the first three would become 0 and so mean no limit: 5e-7 seconds
  // is half a microsecond. The last is exactly one.
  for (const double seconds : {1e-12, 1e-9, 5e-7, 1e-6}) {
    IKTNamedPipe* client = Connect(name);
    // Keeps the peer's end open without sending anything, so that the read can end only through
    // its limit.
    server->Accept();
    client->SetTimeout(seconds);
    // Checked first, so that a pipe without a limit fails here instead of waiting for ever.
    ASSERT_GT(client->GetTimeout(), 0.0) << seconds;
    char byte;
    EXPECT_EQ(MessageOf<io::KTTimeOut>([&] { client->Read(&byte, 1); }), "Pipe operation timed out")
        << seconds;
  }
}

TEST_F(NamedPipeTest, BufferSizes) {
  IKTString* name = Name("server");
  // The server's sizes are meant for the ends it accepts, as the check on the accepted pipe shows,
  // while the client asks for sizes of its own.
  IKTPipeServer* server = IKTPipeServer::StreamServer(name, 32768, 32768);
  IKTNamedPipe* client = IKTNamedPipe::StreamPipe(name, IKTNamedPipe::kDefault, 16384, 24576);
  IKTNamedPipe* accepted = dynamic_cast<IKTNamedPipe*>(server->Accept());
  // Linux keeps twice what it is asked for, for its own bookkeeping.
  EXPECT_GE(client->SendBufferSize(), 16384);
  EXPECT_GE(client->ReceiveBufferSize(), 24576);
  // The same name sets with an argument and reads without one; the setter answers the pipe itself
  // so that calls can be chained.
  EXPECT_EQ(client->SendBufferSize(65536), client);
  EXPECT_GE(client->SendBufferSize(), 65536);
  EXPECT_EQ(client->ReceiveBufferSize(65536), client);
  EXPECT_GE(client->ReceiveBufferSize(), 65536);
  ASSERT_NE(accepted, nullptr);
  EXPECT_GE(accepted->SendBufferSize(), 32768);

  EXPECT_EQ(MessageOf<base::KTIllegalArgument>(
                [&] { IKTPipeServer::StreamServer(Name("other"), -1, 0); }),
            "sendBufferSize < 0");
  EXPECT_EQ(MessageOf<base::KTIllegalArgument>(
                [&] { IKTPipeServer::StreamServer(Name("other"), 0, -1); }),
            "recvBufferSize < 0");
  // The sizes are refused before anything is bound, so neither attempt leaves a socket file.
  EXPECT_FALSE(Exists(Name("other")));
}

TEST_F(NamedPipeTest, ABoundNameIsTheFirstServersUntilItCloses) {
  IKTString* name = Name("server");
  base::KTRef<IKTPipeServer> first =
      base::KTRef<IKTPipeServer>::Share(IKTPipeServer::StreamServer(name));
  int code = 0;
  std::string message;
  {
    // A pool of its own confines what the failing call creates, so its destruction happens before
    // the checks on the first server. The code and the text are copied out before the pool goes.
    base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
    try {
      // Even the recreating call must not take a name that a live server holds.
      IKTPipeServer::RecreateStreamServer(name, 0, 0);
    } catch (const system::KTSysError& e) {
      code = e.Code();
      message = Text(e.What());
    }
    // Whatever the failed server left is destroyed here.
    pool->Dispose();
  }
  EXPECT_EQ(code, EADDRINUSE);
  EXPECT_EQ(message.rfind("bind(" + Text(name) + ") failed <", 0), 0u) << message;
  // The failed server did not take the first one's socket file with it.
  EXPECT_TRUE(Exists(name));
  // The file being there is not enough; a connection proves that the first server still listens
  // behind it.
  IKTNamedPipe* client = Connect(name);
  EXPECT_NE(first->Accept(), nullptr);
  client->Close();

  first->Close();
  EXPECT_FALSE(first->IsOpen());
  // Closing removes the socket file, which is what lets the second server bind the same name
  // further down.
  EXPECT_FALSE(Exists(name));
  first->Close();
  IKTPipeServer* second = IKTPipeServer::StreamServer(name);
  EXPECT_TRUE(second->IsOpen());
}

TEST_F(NamedPipeTest, ConnectingToNothingRaisesFileNotFound) {
  IKTString* name = Name("nobody");
  // The message begins with the failed call and the name; the system's own text after it is not
  // compared.
  EXPECT_EQ(MessageOf<io::KTFileNotFound>([&] {
              Connect(name);
            }).rfind("connect(" + Text(name) + ") failed <", 0),
            0u);
  EXPECT_THROW(Connect(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTPipeServer::StreamServer(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTPipeServer::StreamServer(nullptr, 0, 0), base::KTNullPtr);
}

TEST_F(NamedPipeTest, CloseWakesAnAcceptOnAnotherThread) {
  IKTPipeServer* server = IKTPipeServer::StreamServer(Name("server"));
  // Taken with the server already open, so that whatever appears later belongs to the waiting
  // accept.
  const std::set<int> before = testing_support::OpenDescriptors();
  std::atomic<bool> raised(false);
  std::thread acceptor([server, &raised] {
    base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
    try {
      server->Accept();
    } catch (const system::KTSysError&) {
      // An exception that left the thread's function would end the whole process, so it is caught
      // here and reported through the atomic flag.
      raised = true;
    }
    pool->Dispose();
  });
  // The descriptor the waiting accept holds is no child's to inherit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The accept opens a descriptor while it waits; its appearance shows that the thread has entered
  // the call. The deadline turns a missing one into a failed check instead of an endless loop.
  while (testing_support::OpenDescriptors().size() == before.size() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(testing_support::OpenDescriptors().size(), before.size());
  // Give the acceptor time to block; it raises whether or not it got there first.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(testing_support::InheritableSince(before), std::set<int>());
  // Closing is what has to release the other thread: the join after it returns only once the
  // accept has raised.
  server->Close();
  acceptor.join();
  EXPECT_TRUE(raised);
}

TEST_F(NamedPipeTest, ManyClientsAgainstTheSmallBacklog) {
  IKTString* name = Name("server");
  IKTPipeServer* server = IKTPipeServer::StreamServer(name);
  constexpr int kClients = 64;
  std::thread acceptor([server] {
    base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
    for (int i = 0; i < kClients; ++i) {
      // Emptied after each connection, so accepted ends do not pile up over the 64 rounds.
      base::IKTAutoReleasePool* inner = base::IKTAutoReleasePool::Create();
      IKTChannel* connection = server->Accept();
      unsigned char id;
      connection->ReadFully(&id, 1);
      // Flipping the bits makes the answer depend on the client's number: client 5 must get 250,
      // so mixed-up connections show.
      const unsigned char answer = static_cast<unsigned char>(id ^ 0xFF);
      connection->WriteFully(&answer, 1);
      inner->Dispose();
    }
    pool->Dispose();
  });
  // -1 cannot come from a byte and thus marks a client that got no answer. The vector has its full
  // size before the threads start and each writes only its own element, so no lock is needed.
  std::vector<int> answers(kClients, -1);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&answers, name, i] {
      base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
      try {
        IKTNamedPipe* pipe = Connect(name);
        const unsigned char id = static_cast<unsigned char>(i);
        pipe->WriteFully(&id, 1);
        unsigned char answer;
        pipe->ReadFully(&answer, 1);
        // Reached only after a full exchange; an exception leaves the -1 in place, which the check
        // after the joins reports with the client's number.
        answers[i] = answer;
      } catch (const base::KTException&) {
      }
      pool->Dispose();
    });
  }
  for (std::thread& client : clients) client.join();
  acceptor.join();
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(answers[i], i ^ 0xFF) << "client " << i;
}

TEST_F(NamedPipeTest, MessagePipesAreNotImplemented) {
  // The expected texts spell out the whole signature with namespaces and parameter types, which is
  // also what tells the two MsgServer overloads apart.
  EXPECT_EQ(MessageOf<base::KTNotYetImplemented>([&] { IKTNamedPipe::MsgPipe(Name("m")); }),
            "function not implemented: static ktfoundation::io::IKTNamedPipe "
            "*ktfoundation::io::IKTNamedPipe::MsgPipe(ktfoundation::data::IKTString *)");
  EXPECT_EQ(MessageOf<base::KTNotYetImplemented>([&] { IKTPipeServer::MsgServer(Name("m")); }),
            "function not implemented: static ktfoundation::io::IKTPipeServer "
            "*ktfoundation::io::IKTPipeServer::MsgServer(ktfoundation::data::IKTString *)");
  EXPECT_EQ(
      MessageOf<base::KTNotYetImplemented>([&] { IKTPipeServer::MsgServer(Name("m"), 1, 1); }),
      "function not implemented: static ktfoundation::io::IKTPipeServer "
      "*ktfoundation::io::IKTPipeServer::MsgServer(ktfoundation::data::IKTString *, int, int)");
}

}  // namespace
}  // namespace ktfoundation
