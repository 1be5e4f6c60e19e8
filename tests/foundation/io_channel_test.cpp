// File channels, the standard channels, socket-pair pipes and mapped memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTData.h"
#include "foundation/impl/StdChannel.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTFileChannel.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/io/KTEndOfFile.h"
#include "foundation/io/KTFileExists.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/io/PosixFileChannel.h"
#include "foundation/system/KTSysError.h"
#include "foundation_test_support.h"
#include "io_test_support.h"

namespace ktfoundation {
namespace {

using base::KTRef;
using io::IKTChannel;
using io::IKTFileChannel;
using io::IKTPipe;
using testing_support::IsCloseOnExec;
using testing_support::PoolTest;
using testing_support::ReadFileText;
using testing_support::RunInChild;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;
using testing_support::WriteFileText;

// Tests byte channels against real descriptors: files, the three standard channels, socket-pair
// pipes, wrapped descriptors and mapped file contents. Tests that open or write through a channel
// check the result by a second route, such as reading the file again or asking fcntl about the
// descriptor. The ones that risk SIGPIPE or replace standard output run in a child and return a
// number for the step that failed. Each test has a temporary folder of its own, and since TearDown
// disposes the pool before the fixture's members are destroyed, autoreleased channels are released
// while that folder still exists.
class ChannelTest : public PoolTest {
 protected:
  TempDir folder_;
};

TEST_F(ChannelTest, ModeBitsGiveTheOpenFlags) {
  // Pairs a set of mode bits with the flags expected from it. O_CLOEXEC is left out of the table
  // and added in the loop, because every mode gets it. The rows also show that mode 0 reads, that
  // kCreateNew implies O_CREAT with or without kCreate, and that kNoCache and the extra bit 512
  // add no flag.
  struct Case {
    int mode;
    int flags;
  } cases[] = {
      {0, O_RDONLY},
      {IKTFileChannel::kRead, O_RDONLY},
      {IKTFileChannel::kWrite, O_WRONLY},
      {IKTFileChannel::kRead | IKTFileChannel::kWrite | IKTFileChannel::kCreate |
           IKTFileChannel::kTruncate,
       O_RDWR | O_CREAT | O_TRUNC},
      {IKTFileChannel::kWrite | IKTFileChannel::kAppend, O_WRONLY | O_APPEND},
      {IKTFileChannel::kWrite | IKTFileChannel::kCreateNew, O_WRONLY | O_CREAT | O_EXCL},
      {IKTFileChannel::kWrite | IKTFileChannel::kCreate | IKTFileChannel::kCreateNew,
       O_WRONLY | O_CREAT | O_EXCL},
      {IKTFileChannel::kWrite | IKTFileChannel::kAppend | IKTFileChannel::kCreate | 512,
       O_WRONLY | O_APPEND | O_CREAT},
      {IKTFileChannel::kRead | IKTFileChannel::kNoCache, O_RDONLY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(io::PosixFileChannel::OpenFlags(c.mode), c.flags | O_CLOEXEC) << "mode " << c.mode;
  }
}

TEST_F(ChannelTest, ReadWriteCreateTruncate) {
  const std::string path = folder_.Path("file");
  // Gives kTruncate something to remove, which the size of 0 below confirms.
  WriteFileText(path, "old content");
  KTRef<IKTFileChannel> file = IKTFileChannel::Create(
      Str(path.c_str()), IKTFileChannel::kRead | IKTFileChannel::kWrite | IKTFileChannel::kCreate |
                             IKTFileChannel::kTruncate);
  EXPECT_TRUE(IsCloseOnExec(file->OSHandle()));
  EXPECT_EQ(file->Size(), 0);
  file->WriteFully("abcdef", 6);
  EXPECT_EQ(file->Position(), 6);
  // Goes back to offset 1 of "abcdef", so three bytes give "bcd" and leave the position at 4.
  file->Position(1, IKTFileChannel::kFromStart);
  char text[8] = {};
  file->ReadFully(text, 3);
  EXPECT_STREQ(text, "bcd");
  // One back from 4 is 3; two before the end of the six bytes, below, is 4.
  file->Position(-1, IKTFileChannel::kFromCurrent);
  EXPECT_EQ(file->Position(), 3);
  file->Position(-2, IKTFileChannel::kFromEnd);
  EXPECT_EQ(file->Position(), 4);
  file->Position(2, static_cast<IKTFileChannel::Offset>(7));  // from the start
  EXPECT_EQ(file->Position(), 2);
  // Truncate returns the channel, which allows the size to be asked for in the same expression.
  EXPECT_EQ(file->Truncate(2)->Size(), 2);
  file->Flush();  // fsync on a file
  file->Position(0, IKTFileChannel::kFromStart);
  // Read gives what there is, 2 of the 8 bytes asked for, and then 0 at the end; ReadFully raises
  // an error there instead.
  EXPECT_EQ(file->Read(text, sizeof text), 2u);
  EXPECT_EQ(file->Read(text, sizeof text), 0u);
  EXPECT_THROW(file->ReadFully(text, 1), io::KTEndOfFile);

  struct stat record;
  ASSERT_EQ(stat(path.c_str(), &record), 0);
  file->Close();
  // A closed channel reports -1 as its handle, and closing it again does nothing.
  EXPECT_EQ(file->OSHandle(), -1);
  file->Close();
}

TEST_F(ChannelTest, CreatedFilesAreNotExecutable) {
  // With the mask fixed at 022 the result does not depend on who runs the test: 0666 without 022
  // is 0644. The mask belongs to the whole process, so it is put back right after the file is
  // made.
  const mode_t previous = umask(022);
  const std::string path = folder_.Path("new");
  IKTFileChannel::Create(Str(path.c_str()), IKTFileChannel::kWrite | IKTFileChannel::kCreate);
  umask(previous);
  struct stat record;
  ASSERT_EQ(stat(path.c_str(), &record), 0);
  // 0777 keeps the permission bits and drops those for the kind of file.
  EXPECT_EQ(record.st_mode & 0777, 0644u);
}

TEST_F(ChannelTest, OpenFailures) {
  const std::string path = folder_.Path("exists");
  WriteFileText(path, "x");
  try {
    // kCreateNew insists on making the file, so an existing one is an error and is not opened.
    IKTFileChannel::Create(Str(path.c_str()), IKTFileChannel::kWrite | IKTFileChannel::kCreateNew);
    ADD_FAILURE() << "made an existing file anew";
  } catch (const io::KTFileExists& e) {
    EXPECT_EQ(e.Code(), EEXIST);
    // The message gives the flags as a decimal number, so the test computes them with the function
    // that the channel uses.
    const std::string expected = "open('" + path + "', " +
                                 std::to_string(io::PosixFileChannel::OpenFlags(
                                     IKTFileChannel::kWrite | IKTFileChannel::kCreateNew)) +
                                 ") failed <";
    EXPECT_EQ(Text(e.What()).rfind(expected, 0), 0u) << Text(e.What());
  }
  // Without kCreate a missing file is an error.
  EXPECT_THROW(IKTFileChannel::Create(Str(folder_.Path("missing").c_str()), IKTFileChannel::kRead),
               io::KTFileNotFound);
  EXPECT_THROW(IKTFileChannel::Create(nullptr, IKTFileChannel::kRead), base::KTNullPtr);
}

TEST_F(ChannelTest, ReadFullyAndWriteDataArguments) {
  const std::string path = folder_.Path("args");
  WriteFileText(path, "12345");
  KTRef<IKTFileChannel> file = IKTFileChannel::Create(Str(path.c_str()), IKTFileChannel::kRead);
  // Nothing is to be stored for a length of 0, so a null buffer is accepted; from a length of 1 it
  // is refused.
  file->ReadFully(nullptr, 0);
  EXPECT_THROW(file->ReadFully(nullptr, 1), base::KTNullPtr);
  char byte;
  // The largest size_t has to be refused before anything is read, since the buffer holds a single
  // byte.
  EXPECT_THROW(file->ReadFully(&byte, static_cast<size_t>(-1)), base::KTIllegalArgument);
  EXPECT_THROW(file->WriteData(nullptr), base::KTNullPtr);
  try {
    char text[8];
    // One byte more than the five in the file: a partial read counts as the end of the file, not
    // as success.
    file->ReadFully(text, 6);
    ADD_FAILURE() << "read past the end";
  } catch (const io::KTEndOfFile& e) {
    EXPECT_EQ(Text(e.What()), "<End Of File>");
  }
}

TEST_F(ChannelTest, WrapTakesOverOrDuplicates) {
  const int fd = open(folder_.Path("wrap").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  {
    // An inner pool lets the autoreleased channel go at Dispose, in the middle of the test, so
    // that the descriptor can be checked afterwards.
    base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
    // With true the channel works on a duplicate, and the caller keeps the original open and has
    // to close it.
    IKTChannel* copy = IKTChannel::Wrap(fd, true);
    EXPECT_NE(copy->OSHandle(), fd);
    EXPECT_TRUE(IsCloseOnExec(copy->OSHandle()));
    EXPECT_EQ(copy->Write("ab", 2), 2u);
    pool->Dispose();
  }
  EXPECT_NE(fcntl(fd, F_GETFD), -1);  // the duplicate went, the original stays
  {
    base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
    // With false the channel takes over the descriptor itself, and the caller must not close it
    // any more.
    EXPECT_EQ(IKTChannel::Wrap(fd, false)->OSHandle(), fd);
    pool->Dispose();
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // closed with its channel
  // The number no longer names an open descriptor, so both ways of wrapping it fail.
  EXPECT_THROW(IKTChannel::Wrap(fd, true), system::KTSysError);
  EXPECT_THROW(IKTChannel::Wrap(fd, false), system::KTSysError);
  EXPECT_EQ(ReadFileText(folder_.Path("wrap")), "ab");
}

TEST_F(ChannelTest, StandardChannelsAreImmortal) {
  IKTChannel* out = IKTChannel::StdOutput();
  EXPECT_EQ(out, IKTChannel::StdOutput());
  EXPECT_EQ(out->RetainCount(), 666);
  // This release has no matching retain, and the Close after it must not close the process's
  // standard output: the handle is still reported and fcntl still finds it open.
  out->Release();
  out->Close();
  EXPECT_EQ(out->OSHandle(), STDOUT_FILENO);
  EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
  EXPECT_EQ(IKTChannel::StdInput()->OSHandle(), STDIN_FILENO);
  EXPECT_EQ(IKTChannel::StdError()->OSHandle(), STDERR_FILENO);
  EXPECT_NE(IKTChannel::StdInput(), IKTChannel::StdError());
}

// The standard channels over a pipe, a socket and a file: Flush is no error, and writing after
// the reader went raises EPIPE and leaves the process running. The descriptor is replaced as the
// environment's redirection replaces it, which tells the channel.
TEST_F(ChannelTest, StandardChannelsOverPipesSocketsAndFiles) {
  const std::string file = folder_.Path("stdout");
  const int status = RunInChild([&file] {
    // Restores the default action, which ends the process on SIGPIPE, so the child can only return
    // a status if the channel keeps the signal away.
    signal(SIGPIPE, SIG_DFL);
    IKTChannel* out = IKTChannel::StdOutput();
    // dup2 puts the new target at descriptor 1, the spare descriptor is then closed so that only
    // standard output refers to it, and Reopened comes last, when the descriptor is already in
    // place.
    auto replace = [](int fd) {
      dup2(fd, STDOUT_FILENO);
      close(fd);
      impl::StdChannel::Reopened(STDOUT_FILENO);
    };
    // The first write shows that the connection works. Only then is the reader closed, so the
    // second write must raise EPIPE; no exception at all counts as failure.
    auto writeAfterTheReaderWent = [out](int reader) {
      if (out->Write("w", 1) != 1) return false;
      close(reader);
      try {
        out->Write("w", 1);
      } catch (const system::KTSysError& e) {
        return e.Code() == EPIPE;
      }
      return false;
    };
    int ends[2];
    if (pipe(ends) != 0) return 1;
    // ends[1] is the writing end of the pipe; the test keeps ends[0] as the reader.
    replace(ends[1]);
    out->Flush();
    if (!writeAfterTheReaderWent(ends[0])) return 2;
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 3;
    replace(ends[1]);
    out->Flush();
    if (!writeAfterTheReaderWent(ends[0])) return 4;
    // Goes back from a socket to a file, which shows that the channel does not hold on to how it
    // treated the earlier target.
    replace(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    out->Flush();  // fsync on the file
    if (out->Write("f", 1) != 1) return 5;
    IKTChannel::StdError()->Flush();
    return 0;
  });
  EXPECT_EQ(status, 0);
  // The bytes written to the pipe and the socket must not turn up in the file.
  EXPECT_EQ(ReadFileText(file), "f");
}

TEST_F(ChannelTest, PipeRoundTripAndEnd) {
  IKTPipe* pipe = IKTPipe::Pipe();
  IKTChannel* in = pipe->ReadChannel();
  IKTChannel* out = pipe->WriteChannel();
  EXPECT_TRUE(IsCloseOnExec(in->OSHandle()));
  EXPECT_TRUE(IsCloseOnExec(out->OSHandle()));
  out->WriteFully("hello", 5);
  // Flushing either end of a pipe has to pass without an error, although there is no file to
  // synchronise.
  out->Flush();
  in->Flush();
  char text[8] = {};
  in->ReadFully(text, 5);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(out->WriteData(data::IKTData::Data("abc", 3)), 3u);
  out->Close();
  out->Close();
  try {
    // Only the three bytes "abc" are left, so asking for four reaches the end. They are used up by
    // the failed call, which is why the Read below gives 0.
    in->ReadFully(text, 4);
    ADD_FAILURE() << "read past the end";
  } catch (const io::KTEndOfFile& e) {
    EXPECT_EQ(Text(e.What()), "<End Of File>");
  }
  EXPECT_EQ(in->Read(text, sizeof text), 0u);
  // Each end only goes one way.
  EXPECT_THROW(in->Write("x", 1), system::KTSysError);
}

TEST_F(ChannelTest, PipeWriteAfterTheReaderWentIsEpipe) {
  const int status = RunInChild([] {
    signal(SIGPIPE, SIG_DFL);
    IKTPipe* pipe = IKTPipe::Pipe();
    // Closed before the first write, so that write already finds no reader.
    pipe->ReadChannel()->Close();
    try {
      pipe->WriteChannel()->Write("x", 1);
    } catch (const system::KTSysError& e) {
      // 0 is the expected EPIPE and 2 another error; 3, further down, means that the write went
      // through.
      return e.Code() == EPIPE ? 0 : 2;
    }
    return 3;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(ChannelTest, WrappedPipeWriteAfterTheReaderWentIsEpipe) {
  const int status = RunInChild([] {
    signal(SIGPIPE, SIG_DFL);
    int ends[2];
    if (pipe(ends) != 0) return 1;
    close(ends[0]);
    // An ordinary pipe and not a socket pair, so the socket option of send that suppresses SIGPIPE
    // is of no use here and the signal has to be kept away by other means.
    IKTChannel* out = IKTChannel::Wrap(ends[1], false);
    out->Flush();
    try {
      out->Write("x", 1);
    } catch (const system::KTSysError& e) {
      if (e.Code() != EPIPE) return 2;
      // A signal that was only blocked during the write would still be waiting and would end the
      // process once unblocked, so the pending set is checked as well.
      sigset_t pending;
      sigpending(&pending);
      // Nothing is left pending for later.
      return sigismember(&pending, SIGPIPE) ? 4 : 0;
    }
    return 3;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(ChannelTest, PipeCarriesLargeTransfersBetweenThreads) {
  IKTPipe* pipe = IKTPipe::Pipe();
  // 3145735 bytes, more than a socket buffer usually holds, so the writer has to wait for the
  // reader and the data moves in many parts. With both in one thread the write could wait forever.
  std::vector<unsigned char> sent(3 * 1024 * 1024 + 7);
  // The term i / 251 shifts the pattern as it goes on, so that it does not simply repeat every 256
  // bytes and a part that is lost or out of place shows up.
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<unsigned char>(i * 31 + i / 251);
  IKTChannel* out = pipe->WriteChannel();
  // The lambda refers to locals of the test, which must stay alive until join.
  std::thread writer([&] {
    out->WriteFully(sent.data(), sent.size());
    // Closing from the writing thread marks the end of the data, which the last Read below sees as
    // 0.
    out->Close();
  });
  std::vector<unsigned char> received(sent.size());
  pipe->ReadChannel()->ReadFully(received.data(), received.size());
  writer.join();
  EXPECT_TRUE(received == sent);
  char byte;
  EXPECT_EQ(pipe->ReadChannel()->Read(&byte, 1), 0u);
}

TEST_F(ChannelTest, MappedMemory) {
  const std::string path = folder_.Path("map");
  WriteFileText(path, "0123456789");
  // Opened for writing too, as a shared mapping that can be written needs it.
  KTRef<IKTFileChannel> file =
      IKTFileChannel::Create(Str(path.c_str()), IKTFileChannel::kRead | IKTFileChannel::kWrite);

  data::IKTData* readOnly = file->Map(IKTFileChannel::kMapReadOnly, 0, 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(readOnly->BytePtr()), readOnly->Length()),
            "0123456789");
  // A read-only mapping is its own copy; the private one below is copied for real, because its
  // bytes may still change.
  KTRef<data::IKTData> same = readOnly->Copy();
  EXPECT_EQ(same.Get(), readOnly);

  data::IKTData* shared = file->Map(IKTFileChannel::kMapReadWrite, 0, 10);
  // The data object hands out const bytes, but the pages are mapped as writable. The change goes
  // to the file and so shows in the other mapping.
  const_cast<uint8_t*>(shared->BytePtr())[0] = 'S';
  EXPECT_EQ(readOnly->BytePtr()[0], 'S');  // one file under both

  data::IKTData* priv = file->Map(IKTFileChannel::kMapPrivate, 0, 10);
  KTRef<data::IKTData> snapshot = priv->Copy();
  EXPECT_NE(snapshot.Get(), priv);
  // Changes only this mapping's own page: neither the file nor the snapshot taken just before sees
  // the 'P'.
  const_cast<uint8_t*>(priv->BytePtr())[1] = 'P';
  EXPECT_EQ(snapshot->BytePtr()[1], '1');
  EXPECT_TRUE(snapshot->Equals(readOnly));
  file->Close();
  // The 'S' from the shared mapping is in the file and the 'P' from the private one is not.
  EXPECT_EQ(ReadFileText(path), "S123456789");
  // Mapping needs the open descriptor, so a closed channel raises a system error.
  EXPECT_THROW(file->Map(IKTFileChannel::kMapReadOnly, 0, 10), system::KTSysError);
}

}  // namespace
}  // namespace ktfoundation
