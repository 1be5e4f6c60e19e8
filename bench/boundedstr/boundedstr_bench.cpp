// The bounded routines against what they replace, side by side in one run: memcpy_safe and
// memmove_safe against memcpy and memmove (goal: 1.1 times or less), strcpy_safe against strnlen
// and memcpy, strncpy_safe and strncat_safe against strncpy and strncat.

#include <cstring>
#include <string>
#include <vector>

#include "foundation/ratio_reporter.h"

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

// A bounded copy by hand: the length within the room, the bytes and the terminator.
void BM_strnlen_memcpy(benchmark::State& state) {
  std::string src = Text(state.range(0));
  std::vector<char> dest(src.size() + 1);
  for (auto _ : state) {
    const size_t length = strnlen(src.c_str(), dest.size() - 1);
    std::memcpy(dest.data(), src.c_str(), length);
    dest[length] = '\0';
    benchmark::DoNotOptimize(dest.data());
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

// The whole text, so strncpy pads nothing; the terminator is written as the bounded copy does.
void BM_strncpy(benchmark::State& state) {
  std::string src = Text(state.range(0));
  std::vector<char> dest(src.size() + 1);
  for (auto _ : state) {
    std::strncpy(dest.data(), src.c_str(), src.size());
    dest[src.size()] = '\0';
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

void BM_strncpy_safe(benchmark::State& state) {
  std::string src = Text(state.range(0));
  std::vector<char> dest(src.size() + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(strncpy_safe(dest.data(), dest.size(), src.c_str(), src.size()));
    benchmark::ClobberMemory();
  }
  SetBytes(state, state.range(0));
}

// Appends the text's first half behind a prefix of the same length.
void BM_strncat(benchmark::State& state) {
  std::string src = Text(state.range(0));
  size_t prefix = src.size() / 2, count = src.size() - prefix;
  std::vector<char> dest(src.size() + 1, 'p');
  for (auto _ : state) {
    dest[prefix] = '\0';
    benchmark::DoNotOptimize(std::strncat(dest.data(), src.c_str(), count));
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
BENCHMARK(BM_strnlen_memcpy)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strcpy_safe)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strncpy)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strncpy_safe)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strncat)->ArgsProduct({kTextLengths});
BENCHMARK(BM_strncat_safe)->ArgsProduct({kTextLengths});

}  // namespace

int main(int argc, char** argv) {
  using ktfoundation::bench::Goal;
  using ktfoundation::bench::Ratio;
  std::vector<Ratio> ratios;
  for (int64_t size : kBlockSizes) {
    const std::string arg = "/" + std::to_string(size);
    ratios.push_back({"BM_memcpy_safe" + arg, "BM_memcpy" + arg, Goal::RatioAtMost(1.1)});
    ratios.push_back({"BM_memmove_safe" + arg, "BM_memmove" + arg, Goal::RatioAtMost(1.1)});
  }
  for (int64_t length : kTextLengths) {
    const std::string arg = "/" + std::to_string(length);
    ratios.push_back({"BM_strcpy_safe" + arg, "BM_strnlen_memcpy" + arg});
    ratios.push_back({"BM_strncpy_safe" + arg, "BM_strncpy" + arg});
    ratios.push_back({"BM_strncat_safe" + arg, "BM_strncat" + arg});
  }
  return ktfoundation::bench::RunWithRatios(argc, argv, ratios);
}
