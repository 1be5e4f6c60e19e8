// Locking and pools against their standard anchors: KTMutex::Scope against std::recursive_mutex,
// KTSynchronized enter and leave against a std::mutex, and autoreleasing plus draining against
// keeping the pointers in a vector and releasing them one by one.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <mutex>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/IKTType.h"
#include "foundation/thread/KTMutex.h"
#include "foundation/thread/KTSynchronized.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::IKTType;
using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::thread::KTMutex;
using ktfoundation::thread::KTSynchronized;

class Counted : public IKTType {
 public:
  Counted() {}
};

KTMutex& SharedKTMutex() {
  static KTMutex mutex(PTHREAD_MUTEX_RECURSIVE);
  return mutex;
}

std::recursive_mutex& SharedRecursiveMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

std::mutex& SharedMutex() {
  static std::mutex mutex;
  return mutex;
}

long gGuarded = 0;

void BM_KTMutexScope(benchmark::State& state) {
  KTMutex& mutex = SharedKTMutex();
  for (auto _ : state) {
    KTMutex::Scope lock(mutex);
    benchmark::DoNotOptimize(++gGuarded);
  }
}
BENCHMARK(BM_KTMutexScope);
BENCHMARK(BM_KTMutexScope)->Threads(8)->UseRealTime();

void BM_StdRecursiveMutex(benchmark::State& state) {
  std::recursive_mutex& mutex = SharedRecursiveMutex();
  for (auto _ : state) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    benchmark::DoNotOptimize(++gGuarded);
  }
}
BENCHMARK(BM_StdRecursiveMutex);
BENCHMARK(BM_StdRecursiveMutex)->Threads(8)->UseRealTime();

void BM_KTSynchronized(benchmark::State& state) {
  static int object;
  for (auto _ : state) {
    KTSynchronized lock(&object);
    benchmark::DoNotOptimize(++gGuarded);
  }
}
BENCHMARK(BM_KTSynchronized);
BENCHMARK(BM_KTSynchronized)->Threads(8)->UseRealTime();

void BM_StdMutex(benchmark::State& state) {
  std::mutex& mutex = SharedMutex();
  for (auto _ : state) {
    std::lock_guard<std::mutex> lock(mutex);
    benchmark::DoNotOptimize(++gGuarded);
  }
}
BENCHMARK(BM_StdMutex);
BENCHMARK(BM_StdMutex)->Threads(8)->UseRealTime();

// Both sides make and destroy the same objects; they differ in how the references are kept.
void BM_PoolAutoReleaseDrain(benchmark::State& state) {
  const int64_t count = state.range(0);
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    for (int64_t i = 0; i < count; ++i) (new Counted)->AutoRelease();
    pool->Dispose();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PoolAutoReleaseDrain)->Arg(1000)->Arg(1000000);

void BM_VectorOfPointers(benchmark::State& state) {
  const int64_t count = state.range(0);
  for (auto _ : state) {
    std::vector<IKTType*> held;
    for (int64_t i = 0; i < count; ++i) held.push_back(new Counted);
    for (IKTType* object : held) object->Release();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VectorOfPointers)->Arg(1000)->Arg(1000000);

}  // namespace

int main(int argc, char** argv) {
  // The benchmark thread keeps a pool open like every thread of the engine, so that the nested
  // pools of the measurements are the common case.
  IKTAutoReleasePool* root = IKTAutoReleasePool::Create();
  const int result = ktfoundation::bench::RunWithRatios(
      argc, argv,
      {
          {"BM_KTMutexScope", "BM_StdRecursiveMutex"},
          {"BM_KTMutexScope/real_time/threads:8", "BM_StdRecursiveMutex/real_time/threads:8"},
          {"BM_KTSynchronized", "BM_StdMutex"},
          {"BM_KTSynchronized/real_time/threads:8", "BM_StdMutex/real_time/threads:8"},
          {"BM_PoolAutoReleaseDrain/1000", "BM_VectorOfPointers/1000"},
          {"BM_PoolAutoReleaseDrain/1000000", "BM_VectorOfPointers/1000000"},
      });
  root->Dispose();
  return result;
}
