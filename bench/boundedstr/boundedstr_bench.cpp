// The bounded routines against what they replace, side by side in one run: memcpy_safe and
// memmove_safe against memcpy and memmove, strcpy_safe and strncat_safe against snprintf-based
// copies. After the runs, one ratio per pair (bounded time / anchor time; goal for the memory
// routines: 1.1 or less).

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "boundedstr/SafeMemoryAPIs.h"
#include "boundedstr/SafeStringAPIs.h"

namespace {

const std::vector<int64_t> kBlockSizes = {16, 256, 4096, 65536};
const std::vector<int64_t> kTextLengths = {15, 255, 4095};

void SetBytes(benchmark::State& state, int64_t perIteration) {
  state.SetBytesProcessed(state.iterations() * perIteration);
}

void BM_memcpy(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<char> src(n, 'a'), dest(n);
  for (auto _ : state) {
    std::memcpy(dest.data(), src.data(), n);
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

void BM_memcpy_safe(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<char> src(n, 'a'), dest(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(memcpy_safe(dest.data(), dest.size(), src.data(), n));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

void BM_memmove(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<char> buffer(n + 8, 'a');
  for (auto _ : state) {
    std::memmove(buffer.data() + 8, buffer.data(), n);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

void BM_memmove_safe(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<char> buffer(n + 8, 'a');
  for (auto _ : state) {
    benchmark::DoNotOptimize(memmove_safe(buffer.data() + 8, n, buffer.data(), n));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

std::string Text(int64_t length) { return std::string(static_cast<size_t>(length), 'x'); }

void BM_snprintf_copy(benchmark::State& state) {
  std::string src = Text(state.range(0));
  std::vector<char> dest(src.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(dest.data(), dest.size(), "%s", src.c_str()));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

void BM_strcpy_safe(benchmark::State& state) {
  std::string src = Text(state.range(0));
  std::vector<char> dest(src.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(strcpy_safe(dest.data(), dest.size(), src.c_str()));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

// Appends the text's first half behind a prefix of the same length.
void BM_snprintf_append(benchmark::State& state) {
  std::string src = Text(state.range(0));
  size_t prefix = src.size() / 2, count = src.size() - prefix;
  std::vector<char> dest(src.size() + 1, 'p');
  for (auto _ : state) {
    dest[prefix] = '\0';
    size_t used = std::strlen(dest.data());
    benchmark::DoNotOptimize(std::snprintf(dest.data() + used, dest.size() - used, "%.*s",
                                           static_cast<int>(count), src.c_str()));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

void BM_strncat_safe(benchmark::State& state) {
  std::string src = Text(state.range(0));
  size_t prefix = src.size() / 2, count = src.size() - prefix;
  std::vector<char> dest(src.size() + 1, 'p');
  for (auto _ : state) {
    dest[prefix] = '\0';
    benchmark::DoNotOptimize(strncat_safe(dest.data(), dest.size(), src.c_str(), count));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

BENCHMARK(BM_memcpy)->ArgsProduct({kBlockSizes});
BENCHMARK(BM_memcpy_safe)->ArgsProduct({kBlockSizes});
BENCHMARK(BM_memmove)->ArgsProduct({kBlockSizes});
BENCHMARK(BM_memmove_safe)->ArgsProduct({kBlockSizes});
BENCHMARK(BM_snprintf_copy)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strcpy_safe)->ArgsProduct({kTextLengths});
BENCHMARK(BM_snprintf_append)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strncat_safe)->ArgsProduct({kTextLengths});

// Each bounded routine and its anchor; runs are paired by their argument.
const struct {
  const char* bounded;
  const char* anchor;
} kPairs[] = {
    {"BM_memcpy_safe", "BM_memcpy"},
    {"BM_memmove_safe", "BM_memmove"},
    {"BM_strcpy_safe", "BM_snprintf_copy"},
    {"BM_strncat_safe", "BM_snprintf_append"},
};

// Prints as the console does and keeps every run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nratio (bounded / anchor)\n");
    for (const auto& pair : kPairs) {
      std::string prefix = std::string(pair.bounded) + "/";
      for (const auto& [name, time] : times_) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string arg = name.substr(prefix.size());
        auto anchor = times_.find(std::string(pair.anchor) + "/" + arg);
        if (anchor == times_.end() || anchor->second <= 0) continue;
        std::printf("  %-16s vs %-20s %6s: %.2fx\n", pair.bounded + 3, pair.anchor + 3, arg.c_str(),
                    time / anchor->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
