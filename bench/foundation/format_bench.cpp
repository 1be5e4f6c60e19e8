// AppendFormat against snprintf of the same format and arguments, and Find against
// std::u16string::find.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/impl/UTF8Builder.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::base::KTRef;
using ktfoundation::data::IKTString;

constexpr char kFormat[] = "%s %d %s %5.2f";

void BM_AppendFormatUtf16(benchmark::State& state) {
  const char* word = "object";
  for (auto _ : state) {
    ktfoundation::impl::UTF16BuilderT<255> out;
    benchmark::DoNotOptimize(word);
    out.AppendFormat(kFormat, "text", 12345, word, 3.14159);
    benchmark::DoNotOptimize(out.Units());
  }
}
BENCHMARK(BM_AppendFormatUtf16);

void BM_AppendFormatUtf8(benchmark::State& state) {
  const char* word = "object";
  for (auto _ : state) {
    ktfoundation::impl::UTF8BuilderT<1023> out;
    benchmark::DoNotOptimize(word);
    out.AppendFormat(kFormat, "text", 12345, word, 3.14159);
    benchmark::DoNotOptimize(out.Bytes());
  }
}
BENCHMARK(BM_AppendFormatUtf8);

void BM_Snprintf(benchmark::State& state) {
  const char* word = "object";
  for (auto _ : state) {
    char out[256];
    benchmark::DoNotOptimize(word);
    benchmark::DoNotOptimize(snprintf(out, sizeof(out), kFormat, "text", 12345, word, 3.14159));
  }
}
BENCHMARK(BM_Snprintf);

std::u16string Haystack(size_t size) {
  std::u16string text;
  while (text.size() < size) text += u"lorem ipsum dolor sit amet, consectetur adipiscing elit ";
  text.resize(size);
  return text + u"needle";
}

void BM_StringFind(benchmark::State& state) {
  const std::u16string text = Haystack(static_cast<size_t>(state.range(0)));
  KTRef<IKTString> haystack =
      IKTString::Create(reinterpret_cast<const uint16_t*>(text.data()), text.size());
  KTRef<IKTString> needle = IKTString::Create(reinterpret_cast<const uint16_t*>(u"needle"), 6);
  for (auto _ : state) benchmark::DoNotOptimize(haystack->Find(needle.Get()));
}
BENCHMARK(BM_StringFind)->Arg(64)->Arg(4096);

void BM_U16Find(benchmark::State& state) {
  const std::u16string text = Haystack(static_cast<size_t>(state.range(0)));
  const std::u16string needle = u"needle";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(text.find(needle));
  }
}
BENCHMARK(BM_U16Find)->Arg(64)->Arg(4096);

}  // namespace

int main(int argc, char** argv) {
  return ktfoundation::bench::RunWithRatios(argc, argv,
                                            {
                                                {"BM_AppendFormatUtf16", "BM_Snprintf"},
                                                {"BM_AppendFormatUtf8", "BM_Snprintf"},
                                                {"BM_StringFind/64", "BM_U16Find/64"},
                                                {"BM_StringFind/4096", "BM_U16Find/4096"},
                                            });
}
