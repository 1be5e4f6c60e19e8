// Set and Get of string keys in the foundation map against std::unordered_map over
// std::u16string, on the same key texts.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTRef.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::IKTType;
using ktfoundation::base::KTRef;
using ktfoundation::data::IKTMutableMap;
using ktfoundation::data::IKTNumber;
using ktfoundation::data::IKTString;

constexpr int64_t kSizes[] = {10, 100, 1000, 10000, 100000};

std::u16string KeyText(int64_t i) {
  const std::string text = "key-" + std::to_string(i * 7919);
  return std::u16string(text.begin(), text.end());
}

KTRef<IKTString> KeyObject(const std::u16string& text) {
  return IKTString::Create(reinterpret_cast<const uint16_t*>(text.data()), text.size());
}

// The keys to insert, and for the lookups other objects equal to them, as a caller's keys are:
// a lookup with the inserted object itself would stop at the map's pointer comparison.
struct Keys {
  explicit Keys(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      texts.push_back(KeyText(i));
      objects.push_back(KeyObject(texts.back()));
      probes.push_back(KeyObject(texts.back()));
    }
  }
  std::vector<std::u16string> texts;
  std::vector<KTRef<IKTString>> objects;
  std::vector<KTRef<IKTString>> probes;
};

IKTType* Value() {
  static KTRef<IKTNumber> const value = IKTNumber::CreateLong(1234567);
  return value.Get();
}

// Each map lives for one iteration, so the measure includes making and destroying it.
void BM_MapSet(benchmark::State& state) {
  const Keys keys(state.range(0));
  for (auto _ : state) {
    KTRef<IKTMutableMap> map = IKTMutableMap::Create(0);
    for (const KTRef<IKTString>& key : keys.objects) map->Set(key.Get(), Value());
    benchmark::DoNotOptimize(map.Get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMapSet(benchmark::State& state) {
  const Keys keys(state.range(0));
  for (auto _ : state) {
    std::unordered_map<std::u16string, IKTType*> map;
    for (const std::u16string& key : keys.texts) map[key] = Value();
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MapGet(benchmark::State& state) {
  const Keys keys(state.range(0));
  KTRef<IKTMutableMap> map = IKTMutableMap::Create(0);
  for (const KTRef<IKTString>& key : keys.objects) map->Set(key.Get(), Value());
  for (auto _ : state) {
    for (const KTRef<IKTString>& key : keys.probes) benchmark::DoNotOptimize(map->Get(key.Get()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMapGet(benchmark::State& state) {
  const Keys keys(state.range(0));
  std::unordered_map<std::u16string, IKTType*> map;
  for (const std::u16string& key : keys.texts) map[key] = Value();
  for (auto _ : state) {
    for (const std::u16string& key : keys.texts) benchmark::DoNotOptimize(map.find(key)->second);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (int64_t size : kSizes) benchmark->Arg(size);
}
BENCHMARK(BM_MapSet)->Apply(Sizes);
BENCHMARK(BM_StdMapSet)->Apply(Sizes);
BENCHMARK(BM_MapGet)->Apply(Sizes);
BENCHMARK(BM_StdMapGet)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // Objects autoreleased while the maps work (iterators, none here) go to this pool.
  ktfoundation::base::IKTAutoReleasePool* pool = ktfoundation::base::IKTAutoReleasePool::Create();
  std::vector<ktfoundation::bench::Ratio> ratios;
  for (int64_t size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    ratios.push_back({"BM_MapSet" + arg, "BM_StdMapSet" + arg});
    ratios.push_back({"BM_MapGet" + arg, "BM_StdMapGet" + arg});
  }
  const int result = ktfoundation::bench::RunWithRatios(argc, argv, ratios);
  pool->Dispose();
  return result;
}
