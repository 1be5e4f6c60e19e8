// Socket-pair pipes, whole-file reads and log lines against the plain system calls.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTChannel.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTPipe.h"
#include "foundation/util/IKTLog.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::data::IKTString;
using ktfoundation::io::IKTChannel;
using ktfoundation::io::IKTFile;
using ktfoundation::io::IKTPipe;
using ktfoundation::util::IKTLog;

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kFileSize = 64 * 1024 * 1024;

// Reads until the end of the stream on a thread of its own.
template <typename ReadSome>
std::thread Drain(ReadSome readSome) {
  return std::thread([readSome] {
    std::vector<char> buffer(kChunk);
    while (readSome(buffer.data(), buffer.size()) > 0) {
    }
  });
}

void BM_PosixPipe(benchmark::State& state) {
  IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
  IKTPipe* pipe = IKTPipe::Pipe();
  IKTChannel* in = pipe->ReadChannel();
  IKTChannel* out = pipe->WriteChannel();
  std::thread reader =
      Drain([in](char* buffer, size_t length) { return in->Read(buffer, length); });
  const std::vector<char> chunk(kChunk, 'x');
  for (auto _ : state) out->WriteFully(chunk.data(), chunk.size());
  out->Close();
  reader.join();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kChunk));
  pool->Dispose();
}
BENCHMARK(BM_PosixPipe)->UseRealTime();

// What IKTPipe is made of: a Unix-domain socket pair, one end read and the other written.
void BM_SocketPair(benchmark::State& state) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
  shutdown(ends[0], SHUT_WR);
  shutdown(ends[1], SHUT_RD);
  const int in = ends[0];
  std::thread reader =
      Drain([in](char* buffer, size_t length) { return read(in, buffer, length); });
  const std::vector<char> chunk(kChunk, 'x');
  for (auto _ : state) {
    for (size_t done = 0; done < chunk.size();) {
      const ssize_t count = write(ends[1], chunk.data() + done, chunk.size() - done);
      if (count <= 0) std::abort();
      done += static_cast<size_t>(count);
    }
  }
  close(ends[1]);
  reader.join();
  close(in);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kChunk));
}
BENCHMARK(BM_SocketPair)->UseRealTime();

// A file of 64 MiB in the temporary folder, in the page cache once written.
const std::string& BigFile() {
  static const std::string path = [] {
    const char* base = getenv("TMPDIR");
    std::string name = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                       "/kt-io-bench-" + std::to_string(getpid());
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::vector<char> chunk(kChunk, 'f');
    for (size_t done = 0; done < kFileSize; done += kChunk) {
      if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
        std::abort();
      }
    }
    close(fd);
    return name;
  }();
  return path;
}

void BM_FileRead(benchmark::State& state) {
  IKTAutoReleasePool* outer = IKTAutoReleasePool::Create();
  IKTString* path = IKTString::UTF8String(BigFile().c_str());
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    benchmark::DoNotOptimize(IKTFile::Read(path, false)->BytePtr());
    pool->Dispose();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  outer->Dispose();
}
BENCHMARK(BM_FileRead)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadLoop(benchmark::State& state) {
  const std::string& path = BigFile();
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat record;
    fstat(fd, &record);
    const size_t size = static_cast<size_t>(record.st_size);
    char* bytes = static_cast<char*>(malloc(size));
    for (size_t done = 0; done < size;) {
      const ssize_t count = read(fd, bytes + done, size - done);
      if (count <= 0) break;
      done += static_cast<size_t>(count);
    }
    close(fd);
    benchmark::DoNotOptimize(bytes);
    free(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ReadLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LogLine(benchmark::State& state) {
  IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
  IKTLog* log = IKTLog::FileLog(IKTString::UTF8String("/dev/null"), true);
  int value = 0;
  for (auto _ : state) log->Log(IKTLog::kInfo, "request %d for %s done", ++value, "extension");
  pool->Dispose();
}
BENCHMARK(BM_LogLine);

// The same line made with snprintf, time stamp included, and written with write(2).
void BM_SnprintfWrite(benchmark::State& state) {
  const int fd = open("/dev/null", O_WRONLY | O_APPEND | O_CLOEXEC);
  int value = 0;
  for (auto _ : state) {
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    char line[1024];
    const int length = snprintf(
        line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d:%03d : %-5s request %d for %s done\n",
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec, static_cast<int>(now.tv_usec / 1000), "INFO", ++value, "extension");
    benchmark::DoNotOptimize(write(fd, line, static_cast<size_t>(length)));
  }
  close(fd);
}
BENCHMARK(BM_SnprintfWrite);

}  // namespace

int main(int argc, char** argv) {
  const int result =
      ktfoundation::bench::RunWithRatios(argc, argv,
                                         {
                                             {"BM_PosixPipe/real_time", "BM_SocketPair/real_time"},
                                             {"BM_FileRead/real_time", "BM_ReadLoop/real_time"},
                                             {"BM_LogLine", "BM_SnprintfWrite"},
                                         });
  unlink(BigFile().c_str());
  return result;
}
