// Child processes: launching, the child's descriptors, signals and environment, exit codes,
// waiting and terminating, and what a launch leaves behind.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "collection_test_support.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTUnsupportedOperation.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/system/IKTEnvironment.h"
#include "foundation/system/IKTProcess.h"
#include "foundation/system/KTSysError.h"
#include "foundation_test_support.h"
#include "io_test_support.h"
#include "thread_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTList;
using data::IKTMutableList;
using data::IKTString;
using io::IKTChannel;
using io::IKTPipe;
using system::IKTProcess;
using testing_support::Eventually;
using testing_support::MessageOf;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::TempDir;
using testing_support::Text;

// Launches real children, mostly a helper program whose first argument names what it does, and
// checks what the child received and what the parent sees of its end. A typical test builds a
// process, redirects its output to a pipe, launches it, reads the pipe to its end and then
// collects the exit code through Finish. Counts of threads, descriptors and children, taken from
// the system, show whether a launch left something behind. Tests that must change signals,
// standard descriptors or the user do so in a separate process.
const char kHelper[] = KT_CHILD_HELPER;

IKTList* Args(std::initializer_list<std::string> texts) {
  IKTMutableList* list = IKTMutableList::List(0);
  for (const std::string& text : texts) list->Add(Str(text.c_str()));
  return list;
}

// The helper, told what to do.
IKTProcess* Helper(std::initializer_list<std::string> arguments) {
  // The list holds only what follows argument zero: {"exit", "3"} reaches the helper as argv[1]
  // and argv[2].
  return IKTProcess::Process(Str(kHelper))->Arguments(Args(arguments));
}

// Returns only when no process holds the writing end any more, so it also proves that the parent
// kept no copy of it. Call it before waiting for a child with much output, which would otherwise
// block on a full buffer.
std::string ReadToEnd(IKTChannel* channel) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const size_t count = channel->Read(buffer, sizeof buffer);
    if (count == 0) return text;
    text.append(buffer, count);
  }
}

// Reads byte by byte so that nothing after the line break is taken from the channel. The end of
// the stream also ends the line, so an empty answer can mean either.
std::string ReadLine(IKTChannel* channel) {
  std::string line;
  char byte;
  while (channel->Read(&byte, 1) == 1 && byte != '\n') line += byte;
  return line;
}

int CountEntries(const char* folder) {
  DIR* stream = opendir(folder);
  if (stream == nullptr) return -1;
  int count = 0;
  while (dirent* entry = readdir(stream)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(stream);
  // With descriptors 0, 1 and 2 open, the listing adds a fourth entry, and 4 - 1 gives 3.
  return count - 1;  // the listing's own descriptor, or nothing for a task list
}

// Adds back the one that CountEntries takes off, since listing threads adds no thread: a single
// thread gives 1 - 1 + 1 = 1.
int ThreadCount() { return CountEntries("/proc/self/task") + 1; }

// The threads whose name begins like a reaper's (the system keeps 15 bytes of a name).
int ReaperCount() {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  // A folder that could not be opened ends the loop at once, giving a count of 0.
  while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    // A thread can end between the listing and this read; the name then stays empty and is not
    // counted.
    std::getline(comm, name);
    // The prefix is exactly the 15 bytes that the system keeps, so whatever follows in the full
    // name cannot be seen here.
    if (name.rfind("<Process Reaper", 0) == 0) ++count;
  }
  if (tasks != nullptr) closedir(tasks);
  return count;
}
// Meant for comparing before with after: the listing's own descriptor is taken off both times.
int DescriptorCount() { return CountEntries("/proc/self/fd"); }

// No child of this process is left, not even one that has ended unreaped.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Gone, or a zombie that its new parent has not reaped yet.
bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The record reads like "123 (name) Z ...". The name may itself contain a parenthesis, so the
  // last one is searched for, and the state letter stands two places after it.
  const size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'Z';
}

// The exit code, waiting a bounded time: a child that is still running then is killed with its
// group and answers -1, so that a fault fails the test instead of hanging it.
int Finish(IKTProcess* process) {
  // A wait with a limit returns normally when the time is up, so the state has to be asked for
  // afterwards.
  if (process->WaitFor(30)->IsRunning()) {
    // The child leads its own process group, so its pid names the group too and grandchildren are
    // killed with it.
    killpg(process->Pid(), SIGKILL);
    // Waits for the killed child as well, so that it does not linger and upset the tests that
    // expect no children.
    process->WaitFor();
    return -1;
  }
  return process->ExitCode();
}

class ProcessTest : public PoolTest {};

TEST_F(ProcessTest, OutcomesFromEightThreadsLeaveNothingBehind) {
  struct Outcome {
    const char* name;
    std::vector<std::string> command;
    bool terminate;
    int exitCode;
  };
  // A child ended by a signal gives 128 plus its number: 128 + 9 = 137 for SIGKILL and 128 + 15 =
  // 143 for SIGTERM. A program that cannot be started does not make the launch raise; it shows as
  // the exit code 71.
  const std::vector<Outcome> outcomes = {
      {"exit 0", {kHelper, "exit", "0"}, false, 0},
      {"exit 3", {kHelper, "exit", "3"}, false, 3},
      {"missing executable", {"/nonexistent/kt-child"}, false, 71},
      {"SIGKILL", {kHelper, "raise", std::to_string(SIGKILL)}, false, 137},
      {"Terminate", {kHelper, "pause"}, true, 143},
  };
  // The first launch may start threads of the runtime's own (the thread sanitizer's, say).
  ASSERT_EQ(Finish(Helper({"exit"})->Launch()), 0);
  // The reaper thread can outlive Finish by a moment; counted into the baseline, it would make the
  // comparison at the end fail.
  ASSERT_TRUE(Eventually([] { return ReaperCount() == 0; }));
  ASSERT_TRUE(NoChildLeft());
  const int threads = ThreadCount();
  const int descriptors = DescriptorCount();

  constexpr int kThreads = 8;
  // Eight threads with four rounds of five outcomes make 160 launches, enough for even a rare leak
  // to move the counts.
  constexpr int kRounds = 4;
  // Each thread adds only to its own list, so no lock is needed; the main thread reads them after
  // the joins.
  std::vector<std::vector<std::string>> failures(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&outcomes, &failures, t] {
      base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
      for (int round = 0; round < kRounds; ++round) {
        for (const Outcome& outcome : outcomes) {
          try {
            IKTMutableList* arguments = IKTMutableList::List(0);
            // Starts at 1 because entry 0 is the executable itself.
            for (size_t i = 1; i < outcome.command.size(); ++i) {
              arguments->Add(Str(outcome.command[i].c_str()));
            }
            IKTProcess* process = IKTProcess::Process(Str(outcome.command[0].c_str()));
            process->Arguments(arguments)->StdOutput(IKTPipe::Pipe())->Launch();
            // Sent right after the launch, possibly before the helper has begun to run; the
            // outcome must be 143 all the same.
            if (outcome.terminate) process->Terminate();
            const int code = Finish(process);
            if (code != outcome.exitCode) {
              failures[t].push_back(std::string(outcome.name) + " gave " + std::to_string(code));
            }
          } catch (const base::KTException& e) {
            // Recorded instead of thrown, as an exception leaving a thread's function would end
            // the test program.
            failures[t].push_back(std::string(outcome.name) + " raised " + Text(e.What()));
          }
        }
      }
      // Lets go of this thread's processes and pipes, whose descriptors would otherwise still be
      // open when they are counted.
      pool->Dispose();
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < kThreads; ++t) {
    for (const std::string& failure : failures[t])
      ADD_FAILURE() << "thread " << t << ": " << failure;
  }
  EXPECT_TRUE(NoChildLeft());
  // The reapers end by themselves once they have stored the code.
  EXPECT_TRUE(Eventually([] { return ReaperCount() == 0; })) << ReaperCount();
  EXPECT_EQ(ThreadCount(), threads);
  EXPECT_EQ(DescriptorCount(), descriptors);
}

TEST_F(ProcessTest, ChildHasOnlyTheStandardDescriptors) {
  // Neither close-on-exec nor known to the library: only closing them all keeps them out.
  const int inheritable = open("/dev/null", O_RDONLY);
  ASSERT_NE(inheritable, -1);
  // Takes the lowest free number from 500 up, far away from the others, so closing only a run of
  // low numbers would miss it.
  const int high = fcntl(inheritable, F_DUPFD, 500);
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"fds"})->StdOutput(output)->Launch();
  // The helper leaves out the descriptor it lists with, so exactly the three standard ones remain.
  EXPECT_EQ(ReadToEnd(output->ReadChannel()), "0 1 2");
  EXPECT_EQ(Finish(process), 0);
  close(high);
  close(inheritable);
}

TEST_F(ProcessTest, OutputLargerThanTheSocketBufferArrivesWhole) {
  // 8 MiB, far more than a socket buffer holds, so the child can finish only while the parent is
  // reading.
  constexpr long kBytes = 8L << 20;
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"write", std::to_string(kBytes)})->StdOutput(output)->Launch();
  const std::string text = ReadToEnd(output->ReadChannel());
  ASSERT_EQ(static_cast<long>(text.size()), kBytes);
  // Samples 2047 places. The step shares no factor with 26, so the samples run through the whole
  // alphabet, and a lost or doubled byte shifts the letters after it.
  for (long i = 0; i < kBytes; i += 4099) {
    ASSERT_EQ(text[static_cast<size_t>(i)], static_cast<char>('a' + i % 26)) << i;
  }
  EXPECT_EQ(Finish(process), 0);
  char byte;
  // Reading again after the end must answer 0 once more and not wait.
  EXPECT_EQ(output->ReadChannel()->Read(&byte, 1), 0u);
}

TEST_F(ProcessTest, ChildThatClosesItsStandardOutputEndsTheParentsRead) {
  IKTPipe* input = IKTPipe::Pipe();
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"close-out"})->StdInput(input)->StdOutput(output)->Launch();
  // The helper closes its output but lives on, so this returns only if the parent has closed its
  // copy of the child's end.
  EXPECT_EQ(ReadToEnd(process->StdOutput()), "");
  EXPECT_TRUE(process->IsRunning());
  // The helper waits for the end of its input; closing it lets the helper go on and exit with 5.
  process->StdInput()->Close();
  EXPECT_EQ(Finish(process), 5);
}

TEST_F(ProcessTest, PipesCarryInputOutputAndError) {
  IKTPipe* input = IKTPipe::Pipe();
  IKTPipe* output = IKTPipe::Pipe();
  IKTPipe* error = IKTPipe::Pipe();
  IKTProcess* process =
      Helper({"echo"})->StdInput(input)->StdOutput(output)->StdError(error)->Launch();
  // The getters answer the parent's ends.
  EXPECT_EQ(process->StdInput(), input->WriteChannel());
  EXPECT_EQ(process->StdOutput(), output->ReadChannel());
  EXPECT_EQ(process->StdError(), error->ReadChannel());
  process->StdInput()->WriteFully("some input", 10);
  // Without this the helper would go on waiting for input and the reads below would never end, as
  // it writes only after its input has ended.
  process->StdInput()->Close();
  EXPECT_EQ(ReadToEnd(process->StdOutput()), "some input");
  EXPECT_EQ(ReadToEnd(process->StdError()), "some input");
  EXPECT_EQ(Finish(process), 0);
}

TEST_F(ProcessTest, RedirectionGetters) {
  IKTProcess* process = Helper({"exit"});
  // Without a redirection the getters answer the parent's own standard channels.
  EXPECT_EQ(process->StdInput(), IKTChannel::StdInput());
  EXPECT_EQ(process->StdOutput(), IKTChannel::StdOutput());
  EXPECT_EQ(process->StdError(), IKTChannel::StdError());
  IKTChannel* channel = IKTChannel::Wrap(STDOUT_FILENO, true);
  // The cast chooses between the overloads for a channel and for a pipe, both of which a bare null
  // would fit.
  process->StdInput(static_cast<IKTChannel*>(nullptr))->StdOutput(channel);
  EXPECT_EQ(process->StdInput(), nullptr);
  EXPECT_EQ(process->StdOutput(), channel);
}

TEST_F(ProcessTest, NullStandardInputIsTheNullDeviceOpenForReading) {
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"stdin"})
                            ->StdInput(static_cast<IKTChannel*>(nullptr))
                            ->StdOutput(output)
                            ->StdError(static_cast<IKTChannel*>(nullptr))
                            ->Launch();
  // The helper prints the open mode and then the result of a read; the 0 after the blank is the
  // immediate end that the null device gives.
  EXPECT_EQ(ReadToEnd(output->ReadChannel()), std::to_string(O_RDONLY) + " 0");
  EXPECT_EQ(Finish(process), 0);
}

TEST_F(ProcessTest, RelativeCommandIsResolvedWhileArgumentZeroKeepsItsText) {
  const std::string relative =
      std::filesystem::relative(kHelper, std::filesystem::current_path()).string();
  ASSERT_NE(relative.front(), '/');
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = IKTProcess::Process(Str(relative.c_str()))
                            ->Arguments(Args({"args", "two words", ""}))
                            ->StdOutput(output)
                            ->Launch();
  // The helper prints argument zero first and a line break after each argument, so the empty last
  // one shows as an empty line and the blank in "two words" splits nothing.
  EXPECT_EQ(ReadToEnd(output->ReadChannel()), relative + "\nargs\ntwo words\n\n");
  EXPECT_EQ(Finish(process), 0);
  EXPECT_EQ(Finish(IKTProcess::Launch(Str(relative.c_str()), Args({"exit", "4"}))), 4);
}

TEST_F(ProcessTest, EnvironmentIsTheEditedMapOrTheParents) {
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"env"})->StdOutput(output);
  // The map is edited in place: after the clearing, A is all the child gets, without even a PATH
  // from the parent.
  process->Environment()->Clear()->Set(Str("A"), Str("1"));
  process->Launch();
  EXPECT_EQ(ReadToEnd(output->ReadChannel()), "A=1\n");
  EXPECT_EQ(Finish(process), 0);

  std::vector<std::string> parent;
  for (char** entry = environ; *entry != nullptr; ++entry) parent.push_back(*entry);
  IKTPipe* inherited = IKTPipe::Pipe();
  IKTProcess* child = Helper({"env"})->StdOutput(inherited)->Launch();
  std::istringstream lines(ReadToEnd(inherited->ReadChannel()));
  std::vector<std::string> received;
  for (std::string line; std::getline(lines, line);) received.push_back(line);
  // Both sides are sorted because only the content has to match, not the order in which the
  // entries arrive.
  std::sort(parent.begin(), parent.end());
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, parent);
  EXPECT_EQ(Finish(child), 0);
}

TEST_F(ProcessTest, WorkingDirectory) {
  TempDir folder;
  IKTProcess* process = Helper({"cwd"});
  // Until one is set, the process reports the parent's current folder.
  EXPECT_EQ(Text(process->WorkingDirectory()),
            Text(system::IKTEnvironment::Instance()->WorkingDirectory()));
  IKTPipe* output = IKTPipe::Pipe();
  process->WorkingDirectory(Str(folder.Path().c_str()))->StdOutput(output)->Launch();
  EXPECT_EQ(Text(process->WorkingDirectory()), folder.Path());
  // The child reports its folder with symbolic links resolved, while the getter above keeps the
  // text it was given.
  EXPECT_EQ(ReadToEnd(output->ReadChannel()), std::filesystem::canonical(folder.Path()).string());
  EXPECT_EQ(Finish(process), 0);

  IKTProcess* lost = Helper({"cwd"})->WorkingDirectory(Str(folder.Path("missing").c_str()));
  // A folder that cannot be entered counts like a program that cannot be started: the launch
  // itself succeeds and the child ends with 71.
  EXPECT_EQ(Finish(lost->Launch()), 71);
}

TEST_F(ProcessTest, StateChecksBeforeWhileAndAfterRunning) {
  IKTProcess* process = Helper({"pause"});
  const std::string notLaunched = "Process not launched";
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { process->Pid(); }), notLaunched);
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { process->WaitFor(); }), notLaunched);
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { process->WaitFor(0.01); }), notLaunched);
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { process->Terminate(); }), notLaunched);
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { process->ExitCode(); }),
            "Process not terminated");
  EXPECT_FALSE(process->IsRunning());

  IKTPipe* output = IKTPipe::Pipe();
  process->StdOutput(output)->Launch();
  // The helper prints this line just before it pauses, so from here on it is known to be up and
  // running.
  EXPECT_EQ(ReadLine(output->ReadChannel()), "ready");
  EXPECT_GT(process->Pid(), 0);
  EXPECT_TRUE(process->IsRunning());
  // One reaper for the one running child.
  EXPECT_TRUE(Eventually([] { return ReaperCount() == 1; })) << ReaperCount();
  IKTChannel* channel = IKTChannel::StdError();
  IKTPipe* pipe = IKTPipe::Pipe();
  // Environment is among them although it takes no argument, because it hands out a map that can
  // be edited, which would have no effect on a running child.
  const std::vector<std::function<void()>> setters = {
      [&] { process->Arguments(Args({})); }, [&] { process->WorkingDirectory(Str("/")); },
      [&] { process->Environment(); },       [&] { process->StdInput(channel); },
      [&] { process->StdInput(pipe); },      [&] { process->StdOutput(channel); },
      [&] { process->StdOutput(pipe); },     [&] { process->StdError(channel); },
      [&] { process->StdError(pipe); },      [&] { process->Launch(); },
  };
  for (size_t i = 0; i < setters.size(); ++i) {
    EXPECT_EQ(MessageOf<base::KTIllegalState>(setters[i]), "Process already launched") << i;
  }
  EXPECT_EQ(MessageOf<base::KTIllegalState>([&] { process->ExitCode(); }),
            "Process not terminated");
  // The helper is paused, so this limit passes; the call returns without raising and leaves the
  // process running.
  process->WaitFor(0.05);
  EXPECT_TRUE(process->IsRunning());

  process->Terminate()->WaitFor();
  EXPECT_FALSE(process->IsRunning());
  EXPECT_EQ(process->ExitCode(), 143);
  // Waiting again after the end returns at once with the stored code.
  EXPECT_EQ(process->WaitFor(10)->ExitCode(), 143);
}

TEST_F(ProcessTest, WaitersOnSeveralThreadsAreAllWoken) {
  IKTPipe* input = IKTPipe::Pipe();
  // The echo helper runs until its input ends, so the child stays alive while the waiters are
  // being started.
  IKTProcess* process = Helper({"echo"})->StdInput(input)->Launch();
  std::vector<int> codes(4, -1);
  std::vector<std::thread> waiters;
  // Half wait without a limit, half with one.
  for (size_t i = 0; i < codes.size(); ++i) {
    waiters.emplace_back([process, &codes, i] {
      // Each thread writes only its own element of a vector that no longer grows, so no lock is
      // needed.
      codes[i] = (i % 2 == 0 ? process->WaitFor() : process->WaitFor(60))->ExitCode();
    });
  }
  // Nothing makes sure that the waiters are already blocked here; one that arrives after the
  // child's end must get the same code, 0.
  input->WriteChannel()->Close();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(codes, std::vector<int>(4, 0));
}

// A waiter that sees the end first reaps the child itself; the reaper, coming later, must leave
// the code as it was (it would find nothing to reap, which reads as 0).
TEST_F(ProcessTest, TheCodeAWaiterStoredOutlivesTheReaper) {
  // Counted beforehand, so that a reaper still ending from earlier work is not mistaken for one of
  // these twenty.
  const int reapers = ReaperCount();
  std::vector<IKTProcess*> processes;
  for (int i = 0; i < 20; ++i) {
    IKTProcess* process = Helper({"exit", "3"})->Launch();
    // Waits right after each launch, so that the waiter and the reaper compete for the child's
    // end; twenty rounds give either a chance to come first.
    EXPECT_EQ(process->WaitFor()->ExitCode(), 3);
    processes.push_back(process);
  }
  // Waits at most 500 times 10 milliseconds, about five seconds, for the reapers to finish.
  for (int i = 0; i < 500 && ReaperCount() > reapers; ++i) usleep(10000);
  ASSERT_EQ(ReaperCount(), reapers) << "the reapers have ended";
  // Asked again now that no reaper can still write: a late one that overwrote the code would show
  // here as 0.
  for (IKTProcess* process : processes) EXPECT_EQ(process->ExitCode(), 3);
  EXPECT_TRUE(NoChildLeft());
}

// A channel whose descriptor the test chooses, or that has none.
class ChannelWithoutDescriptor : public IKTChannel {
 public:
  explicit ChannelWithoutDescriptor(bool unsupported) : unsupported_(unsupported) {}
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void*, size_t length) override { return length; }
  void Close() override {}
  int OSHandle() override {
    // Stands for a channel that has no notion of a descriptor, while the -1 below is the answer of
    // a closed one. A redirection must refuse both in the same way.
    if (unsupported_) base::KTUnsupportedOperation::Throw("no descriptor");
    return -1;
  }

 private:
  bool unsupported_;
};

TEST_F(ProcessTest, FailuresBeforeTheForkStartNothing) {
  for (bool unsupported : {false, true}) {
    base::KTRef<IKTChannel> channel =
        base::KTRef<IKTChannel>::Adopt(new ChannelWithoutDescriptor(unsupported));
    // The refusal comes from the setter, before any launch, so a bad channel is reported where it
    // was passed in.
    EXPECT_EQ(
        MessageOf<base::KTIllegalArgument>([&] { Helper({"exit"})->StdOutput(channel.Get()); }),
        "Bad redirection channel");
  }
  IKTChannel* closed = IKTChannel::Wrap(STDOUT_FILENO, true);
  closed->Close();
  EXPECT_EQ(MessageOf<base::KTIllegalArgument>([&] { Helper({"exit"})->StdError(closed); }),
            "Bad redirection channel");

  IKTMutableList* arguments = IKTMutableList::List(0);
  // The list takes the number without complaint; the wrong type is found only when Launch turns
  // the arguments into texts.
  arguments->Add(Str("exit"))->Add(data::IKTNumber::Int(3));
  IKTProcess* process = IKTProcess::Process(Str(kHelper))->Arguments(arguments);
  EXPECT_THROW(process->Launch(), base::KTBadCast);
  EXPECT_FALSE(process->IsRunning());
  EXPECT_THROW(process->Pid(), base::KTIllegalState);
  // The failed cast happened before the fork, so there is no child, running or ended.
  EXPECT_TRUE(NoChildLeft());

  EXPECT_THROW(IKTProcess::Process(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTProcess::Launch(nullptr, Args({})), base::KTNullPtr);
  EXPECT_THROW(IKTProcess::Launch(Str(kHelper), nullptr), base::KTNullPtr);
  EXPECT_THROW(Helper({})->Arguments(nullptr), base::KTNullPtr);
}

TEST_F(ProcessTest, TerminateStopsTheWholeProcessGroup) {
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"grandchild"})->StdOutput(output)->Launch();
  const pid_t grandchild = static_cast<pid_t>(atoi(ReadLine(output->ReadChannel()).c_str()));
  ASSERT_GT(grandchild, 0);
  // The group's number is the child's pid, and the grandchild inherited the group, which is how
  // one signal reaches both.
  EXPECT_EQ(getpgid(grandchild), process->Pid());
  EXPECT_EQ(Finish(process->Terminate()), 143);
  // The grandchild is not this process's child and cannot be waited for here, so its end is polled
  // for.
  EXPECT_TRUE(Eventually([grandchild] { return ProcessGone(grandchild); }));
}

// Whether the signal waits, blocked, in the process's shared pending set.
bool SignalPending(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("ShdPnd:", 0) != 0) continue;
    // Skips the seven characters of "ShdPnd:" and reads a hexadecimal mask in which signal n is
    // bit n - 1: SIGTERM, 15, is bit 14, or 0x4000.
    const unsigned long long pending = std::stoull(line.substr(7), nullptr, 16);
    return (pending >> (signal - 1)) & 1;
  }
  ADD_FAILURE() << "no pending set for " << pid;
  return false;
}

// After the child's end its group may live on in a grandchild, and its pid may be anybody's:
// terminating sends nothing.
TEST_F(ProcessTest, TerminateAfterTheEndSignalsNobody) {
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"orphan"})->StdOutput(output)->Launch();
  // The helper prints this pid before it exits, and the grandchild inherits the blocked SIGTERM,
  // so the block is in place from its first moment.
  const pid_t grandchild = static_cast<pid_t>(atoi(ReadLine(output->ReadChannel()).c_str()));
  ASSERT_GT(grandchild, 0);
  const pid_t group = process->Pid();
  EXPECT_EQ(Finish(process), 0);
  // The group outlives its leader, so a signal sent to it now would still reach the grandchild;
  // without this the next check would prove nothing.
  EXPECT_EQ(getpgid(grandchild), group);
  process->Terminate();
  // A blocked signal is neither delivered nor lost but stays pending, so the set shows whether one
  // was sent.
  EXPECT_FALSE(SignalPending(grandchild, SIGTERM));
  // The control: the same signal to the group is seen.
  killpg(group, SIGTERM);
  EXPECT_TRUE(SignalPending(grandchild, SIGTERM));
  // SIGKILL cannot be blocked, so this ends the grandchild, which would otherwise pause for ever.
  kill(grandchild, SIGKILL);
  EXPECT_TRUE(Eventually([grandchild] { return ProcessGone(grandchild); }));
}

// These change what the whole process sees (its signal dispositions, its descriptors 0 and 1,
// its user), so each runs in a process of its own.
class ProcessDeathTest : public PoolTest {
 protected:
  void SetUp() override {
    KT_THREADSAFE_DEATH_TESTS();
    PoolTest::SetUp();
  }
};

// Answers 0 when every check holds, else the line of the first that failed.
#define KT_CHILD_CHECK(condition) \
  if (!(condition)) return __LINE__ % 250 + 1

// Runs a check in the death test's process, which a hang ends through SIGALRM.
#define KT_EXPECT_CHILD_PASSES(check) \
  EXPECT_EXIT(                        \
      {                               \
        alarm(20);                    \
        _exit(check());               \
      },                              \
      ::testing::ExitedWithCode(0), "")

int ChildSignalsAreTheDefaults() {
  // Ignored signals and the blocked mask both survive fork and exec, so a child has the defaults
  // only if the launch restores them.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGUSR1, SIG_IGN);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  IKTPipe* output = IKTPipe::Pipe();
  IKTProcess* process = Helper({"signals"})->StdOutput(output)->Launch();
  // The helper lists blocked and ignored signals, so an empty output means that it found neither.
  KT_CHILD_CHECK(ReadToEnd(output->ReadChannel()).empty());
  KT_CHILD_CHECK(Finish(process) == 0);
  // The parent's own mask is as it was.
  sigset_t now;
  pthread_sigmask(SIG_SETMASK, nullptr, &now);
  // SIGTERM was blocked above and must still be; SIGUSR1 was only ignored, so finding it blocked
  // would mean that the launch left a mask of its own behind.
  KT_CHILD_CHECK(sigismember(&now, SIGTERM) == 1 && sigismember(&now, SIGUSR1) == 0);
  return 0;
}

TEST_F(ProcessDeathTest, ChildGetsTheDefaultSignals) {
  KT_EXPECT_CHILD_PASSES(ChildSignalsAreTheDefaults);
}

int SwappedStandardSources() {
  // Descriptor 0 becomes the way out of the child, descriptor 1 the way in: putting one in place
  // naively overwrites the other.
  int out[2];
  int in[2];
  // What stdio holds for descriptor 1 must not reach the socket that takes its place.
  fflush(nullptr);
  KT_CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, out) == 0);
  KT_CHILD_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, in) == 0);
  // From here descriptor 0 is the end the child writes to, and after the next line descriptor 1 is
  // the one it reads from. Copying 1 onto 0 and then 0 onto 1 would put the reading socket in both
  // places.
  KT_CHILD_CHECK(dup2(out[1], STDIN_FILENO) == STDIN_FILENO);
  KT_CHILD_CHECK(dup2(in[0], STDOUT_FILENO) == STDOUT_FILENO);
  close(out[1]);
  close(in[0]);
  // The sources are crossed: the child's input comes from descriptor 1 and its output goes to
  // descriptor 0.
  IKTProcess* process = Helper({"echo"})
                            ->StdInput(IKTChannel::StdOutput())
                            ->StdOutput(IKTChannel::StdInput())
                            ->StdError(static_cast<IKTChannel*>(nullptr))
                            ->Launch();
  KT_CHILD_CHECK(write(in[1], "swap", 4) == 4);
  // The helper echoes only after its input has ended, so this must come before the read.
  close(in[1]);
  char echoed[5] = {};
  IKTChannel::Wrap(out[0], false)->ReadFully(echoed, 4);
  KT_CHILD_CHECK(std::string(echoed) == "swap");
  KT_CHILD_CHECK(Finish(process) == 0);
  return 0;
}

TEST_F(ProcessDeathTest, StandardSourcesThatAreThemselvesStandardDescriptors) {
  KT_EXPECT_CHILD_PASSES(SwappedStandardSources);
}

int LaunchFailingAfterTheFork() {
  // A user nobody else runs as, so that only this process's tasks count against its limit.
  const uid_t user = 200000 + static_cast<uid_t>(getpid());
  // The user has to change last: once root is given up, the groups can no longer be set.
  KT_CHILD_CHECK(setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0);
  const rlim_t tasks = static_cast<rlim_t>(ThreadCount());
  // Leaves room for exactly one more task. With one thread the limit is 2: the forked child takes
  // the free place, and the reaper thread finds none.
  const rlimit limit = {tasks + 1, tasks + 1};
  KT_CHILD_CHECK(setrlimit(RLIMIT_NPROC, &limit) == 0);
  IKTPipe* output = IKTPipe::Pipe();
  // Sleeps longer than the 20 seconds the test process may last, so a child that is left behind
  // cannot pass as one that ended by itself.
  IKTProcess* process =
      IKTProcess::Process(Str("/bin/sleep"))->Arguments(Args({"30"}))->StdOutput(output);
  int code = 0;
  try {
    process->Launch();
  } catch (const system::KTSysError& e) {
    code = e.Code();
  }
  // EAGAIN is what thread creation reports when the limit is reached, and the launch passes it on.
  KT_CHILD_CHECK(code == EAGAIN);
  // The failed launch has to end the child and also reap it, or it would still be found here.
  KT_CHILD_CHECK(NoChildLeft());
  // The child's end was closed: the parent reads the end of its output.
  char byte;
  KT_CHILD_CHECK(output->ReadChannel()->Read(&byte, 1) == 0);
  KT_CHILD_CHECK(!process->IsRunning());
  return 0;
}

// A reaper that cannot start: thread creation fails once the user has as many tasks as its limit
// allows, while the fork before it still fits.
TEST_F(ProcessDeathTest, LaunchThatFailsAfterTheForkLeavesNothingBehind) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take a user of its own";
  KT_EXPECT_CHILD_PASSES(LaunchFailingAfterTheFork);
}

}  // namespace
}  // namespace ktfoundation
