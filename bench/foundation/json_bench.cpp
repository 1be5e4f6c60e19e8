// KTJson::Parse and KTJson::ToString against RapidJSON used directly on the same documents: the
// anchor reads into a document with the bridge's flags and writes a document with RapidJSON's
// writer, so the ratio is what the bridge adds (foundation values, the map's order, strings that
// hold JSON).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/JSONReader.h"
#include "foundation/util/KTJson.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::IKTType;
using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::base::KTRef;
using ktfoundation::data::IKTString;
using ktfoundation::util::KTJson;

constexpr unsigned kBridgeFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag |
                                  rapidjson::kParseFullPrecisionFlag;

// 0: a switch list as start-up reads it; 1: records of mixed values; 2: an array of doubles.
std::string Document(int64_t kind) {
  std::string text;
  switch (kind) {
    case 0:
      text = "[";
      for (int i = 0; i < 24; ++i) {
        text += (i > 0 ? "," : "");
        text += "\"--enable-feature-" + std::to_string(i) + "=value" + std::to_string(i * 7) + "\"";
      }
      return text + "]";
    case 1:
      text = "[";
      for (int i = 0; i < 1000; ++i) {
        text += (i > 0 ? "," : "");
        text += "{\"id\":" + std::to_string(i * 7919) + ",\"name\":\"item " + std::to_string(i) +
                "\",\"price\":" + std::to_string(i) +
                ".25,\"active\":" + (i % 3 == 0 ? "true" : "false") +
                ",\"tags\":[\"a\",\"b\",\"c\"],\"owner\":null}";
      }
      return text + "]";
    default:
      text = "[";
      for (int i = 0; i < 10000; ++i) {
        text += (i > 0 ? "," : "");
        text += std::to_string(i) + "." + std::to_string((i * 7919) % 1000) + "e-3";
      }
      return text + "]";
  }
}

void BM_KTJsonParse(benchmark::State& state) {
  const std::string document = Document(state.range(0));
  KTRef<IKTString> text = IKTString::Create(IKTString::UTF8String(document.c_str()));
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    benchmark::DoNotOptimize(KTJson::Parse(text.Get()));
    pool->Dispose();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}

// The bridge's reading alone, over the same UTF-16 units KTJson::Parse reads, with no values
// made: how much of the parse's time is left for making the foundation's values.
struct CountingHandler {
  size_t events = 0;
  bool Null() { return ++events; }
  bool Bool(bool) { return ++events; }
  bool Int(int) { return ++events; }
  bool Uint(unsigned) { return ++events; }
  bool Int64(int64_t) { return ++events; }
  bool Uint64(uint64_t) { return ++events; }
  bool Double(double) { return ++events; }
  bool String(const uint16_t*, size_t) { return ++events; }
  bool Key(const uint16_t*, size_t) { return ++events; }
  bool StartObject() { return ++events; }
  bool EndObject() { return ++events; }
  bool StartArray() { return ++events; }
  bool EndArray() { return ++events; }
  void Restart() { events = 0; }
};

void BM_KTJsonReadAlone(benchmark::State& state) {
  const std::string document = Document(state.range(0));
  KTRef<IKTString> text = IKTString::Create(IKTString::UTF8String(document.c_str()));
  for (auto _ : state) {
    CountingHandler handler;
    const bool read = ktfoundation::util::json::ReadJSON(
        text->CharactersPtrNoCopy(), static_cast<size_t>(text->Length()), 512, handler);
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(handler.events);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}

void BM_RapidJsonParse(benchmark::State& state) {
  const std::string document = Document(state.range(0));
  for (auto _ : state) {
    rapidjson::Document parsed;
    parsed.Parse<kBridgeFlags>(document.c_str(), document.size());
    benchmark::DoNotOptimize(parsed.IsArray());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}

void BM_KTJsonToString(benchmark::State& state) {
  const std::string document = Document(state.range(0));
  IKTAutoReleasePool* outer = IKTAutoReleasePool::Create();
  KTRef<IKTType> value =
      KTRef<IKTType>::Share(KTJson::Parse(IKTString::UTF8String(document.c_str())));
  outer->Dispose();
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    benchmark::DoNotOptimize(KTJson::ToString(value.Get()));
    pool->Dispose();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}

void BM_RapidJsonWrite(benchmark::State& state) {
  const std::string document = Document(state.range(0));
  rapidjson::Document parsed;
  parsed.Parse<kBridgeFlags>(document.c_str(), document.size());
  for (auto _ : state) {
    rapidjson::StringBuffer buffer(nullptr, 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    parsed.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
}

BENCHMARK(BM_KTJsonParse)->DenseRange(0, 2);
BENCHMARK(BM_RapidJsonParse)->DenseRange(0, 2);
BENCHMARK(BM_KTJsonReadAlone)->DenseRange(0, 2);
BENCHMARK(BM_KTJsonToString)->DenseRange(0, 2);
BENCHMARK(BM_RapidJsonWrite)->DenseRange(0, 2);

}  // namespace

int main(int argc, char** argv) {
  using ktfoundation::bench::Goal;
  std::vector<ktfoundation::bench::Ratio> ratios;
  for (const std::string kind : {"/0", "/1", "/2"}) {
    ratios.push_back({"BM_KTJsonParse" + kind, "BM_RapidJsonParse" + kind, Goal::RatioAtMost(1.5)});
    ratios.push_back({"BM_KTJsonReadAlone" + kind, "BM_RapidJsonParse" + kind});
    ratios.push_back(
        {"BM_KTJsonToString" + kind, "BM_RapidJsonWrite" + kind, Goal::RatioAtMost(1.5)});
  }
  return ktfoundation::bench::RunWithRatios(argc, argv, ratios);
}
