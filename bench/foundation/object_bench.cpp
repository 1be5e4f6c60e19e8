// Retain and Release against std::shared_ptr copies and a bare atomic add and subtract.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "foundation/base/IKTType.h"
#include "foundation/base/KTRef.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::IKTType;

class Counted : public IKTType {
 public:
  Counted() {}
};

// One object shared by every thread of a run.
Counted* SharedObject() {
  static Counted* const object = new Counted;
  return object;
}

std::shared_ptr<int>& SharedPointer() {
  static std::shared_ptr<int> pointer = std::make_shared<int>(1);
  return pointer;
}

std::atomic<int>& SharedCount() {
  static std::atomic<int> count{1};
  return count;
}

void BM_RetainRelease(benchmark::State& state) {
  Counted* object = SharedObject();
  for (auto _ : state) {
    object->Retain();
    object->Release();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RetainRelease);
BENCHMARK(BM_RetainRelease)->Threads(8)->UseRealTime();

void BM_SharedPtrCopy(benchmark::State& state) {
  const std::shared_ptr<int>& pointer = SharedPointer();
  for (auto _ : state) {
    std::shared_ptr<int> copy = pointer;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharedPtrCopy);
BENCHMARK(BM_SharedPtrCopy)->Threads(8)->UseRealTime();

void BM_AtomicAddSubtract(benchmark::State& state) {
  std::atomic<int>& count = SharedCount();
  for (auto _ : state) {
    count.fetch_add(1, std::memory_order_seq_cst);
    count.fetch_sub(1, std::memory_order_seq_cst);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AtomicAddSubtract);
BENCHMARK(BM_AtomicAddSubtract)->Threads(8)->UseRealTime();

// Immortal objects cost a comparison and no atomic operation.
void BM_RetainReleaseImmortal(benchmark::State& state) {
  alignas(Counted) static unsigned char place[sizeof(Counted)];
  static Counted* const immortal =
      new (static_cast<void*>(place), ktfoundation::base::immortal) Counted;
  for (auto _ : state) {
    immortal->Retain();
    immortal->Release();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RetainReleaseImmortal);
BENCHMARK(BM_RetainReleaseImmortal)->Threads(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The C library counts a process as single-threaded until its first second thread, and
  // shared_ptr copies with plain additions until then: only the first runs of a process would
  // get them. The engine always has threads, so every run here has had one.
  std::thread([] {}).join();
  using ktfoundation::bench::Ratio;
  return ktfoundation::bench::RunWithRatios(
      argc, argv,
      {
          {"BM_RetainRelease", "BM_SharedPtrCopy"},
          {"BM_RetainRelease", "BM_AtomicAddSubtract"},
          {"BM_RetainRelease/real_time/threads:8", "BM_SharedPtrCopy/real_time/threads:8"},
          {"BM_RetainRelease/real_time/threads:8", "BM_AtomicAddSubtract/real_time/threads:8"},
          {"BM_RetainReleaseImmortal", "BM_AtomicAddSubtract"},
          {"BM_RetainReleaseImmortal/real_time/threads:8",
           "BM_AtomicAddSubtract/real_time/threads:8"},
      });
}
