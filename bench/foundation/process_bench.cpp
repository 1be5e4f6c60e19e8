// Starting a child and waiting for its end: IKTProcess (fork, execve and a reaper thread) against
// posix_spawn with waitpid, with the usual descriptor limit of 1024 and with it raised as far as it
// goes (the child's descriptors are closed in one call, whatever the limit).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTString.h"
#include "foundation/system/IKTProcess.h"
#include "ratio_reporter.h"

extern char** environ;

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTString;
using ktfoundation::system::IKTProcess;

constexpr char kTrue[] = "/bin/true";

// For its lifetime, sets the soft descriptor limit to the usual default of 1024, or raises the
// limit as far as the system lets this process: to the system's ceiling where the process may
// raise its hard limit, else to the hard one.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(bool raise) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit wanted = saved_;
    if (!raise) {
      wanted.rlim_cur = std::min<rlim_t>(1024, wanted.rlim_max);
      setrlimit(RLIMIT_NOFILE, &wanted);
      return;
    }
    std::ifstream ceiling("/proc/sys/fs/nr_open");
    rlim_t most = 0;
    if (ceiling >> most && most > wanted.rlim_max) {
      wanted.rlim_cur = wanted.rlim_max = most;
      if (setrlimit(RLIMIT_NOFILE, &wanted) == 0) return;
      wanted = saved_;
    }
    wanted.rlim_cur = wanted.rlim_max;
    setrlimit(RLIMIT_NOFILE, &wanted);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

  static rlim_t Current() {
    rlimit now;
    getrlimit(RLIMIT_NOFILE, &now);
    return now.rlim_cur;
  }

 private:
  rlimit saved_;
};

void BM_ProcessLaunchWait(benchmark::State& state) {
  DescriptorLimit limit(state.range(0) != 0);
  IKTString* command = IKTString::UTF8String(kTrue);
  IKTList* arguments = IKTList::List(0, nullptr);
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    if (IKTProcess::Launch(command, arguments)->WaitFor()->ExitCode() != 0) {
      state.SkipWithError("the child failed");
    }
    pool->Dispose();
  }
  state.counters["fd_limit"] = static_cast<double>(DescriptorLimit::Current());
}
BENCHMARK(BM_ProcessLaunchWait)->ArgName("raised_limit")->Arg(0)->Arg(1)->UseRealTime();

void BM_PosixSpawnWait(benchmark::State& state) {
  DescriptorLimit limit(state.range(0) != 0);
  char* const argv[] = {const_cast<char*>(kTrue), nullptr};
  for (auto _ : state) {
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, kTrue, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("the child failed");
    }
  }
  state.counters["fd_limit"] = static_cast<double>(DescriptorLimit::Current());
}
BENCHMARK(BM_PosixSpawnWait)->ArgName("raised_limit")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
  using ktfoundation::bench::Goal;
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {
          {"BM_ProcessLaunchWait/raised_limit:0/real_time",
           "BM_PosixSpawnWait/raised_limit:0/real_time", Goal::RatioAtMost(1.2)},
          {"BM_ProcessLaunchWait/raised_limit:1/real_time",
           "BM_PosixSpawnWait/raised_limit:1/real_time", Goal::RatioAtMost(1.2)},
          // Flat in the descriptor limit: the raised limit costs nothing more.
          {"BM_ProcessLaunchWait/raised_limit:1/real_time",
           "BM_ProcessLaunchWait/raised_limit:0/real_time", Goal::RatioAtMost(1.1)},
      });
  root->Dispose();
  return result;
}
