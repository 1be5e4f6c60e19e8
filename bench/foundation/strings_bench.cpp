// UTF-8 to string and back, against a hand-written loop into std::u16string and against iconv;
// Equals and Hash against std::u16string_view.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/IKTEncoding.h"
#include "ratio_reporter.h"

namespace {

using ktfoundation::base::KTRef;
using ktfoundation::data::IKTString;
using ktfoundation::util::IKTEncoding;
using ktfoundation::util::KTRange;

// Appends whole pieces until the text has at least size bytes, so no multi-byte character is ever
// cut. The result can be longer than asked: the 45-byte ASCII sentence takes 23 copies to pass
// 1024, giving 1035 bytes. An empty piece would loop forever for any size above zero.
std::string Repeat(const std::string& piece, size_t size) {
  std::string text;
  while (text.size() < size) text += piece;
  return text;
}

const std::string& AsciiText() {
  static const std::string text = Repeat("The quick brown fox jumps over the lazy dog. ", 1024);
  return text;
}

const std::string& MixedText() {
  // Mixes UTF-8 sequences of one, two, three and four bytes, so each branch of the hand-written
  // loops runs. The literal is split before the "e" because a hex escape takes every hex digit
  // after it and would swallow that letter.
  static const std::string text = Repeat(
      "Gr\xC3\xBC\xC3\x9F"
      "e, \xD0\xBC\xD0\xB8\xD1\x80 \xE2\x80\x94 \xF0\x9F\x98\x80 ok ",
      1024);
  return text;
}

const std::string& TextOf(int kind) { return kind == 0 ? AsciiText() : MixedText(); }

void BM_StringRoundTrip(benchmark::State& state) {
  const std::string& text = TextOf(static_cast<int>(state.range(0)));
  // Made outside the timed loop. Valid UTF-8 comes back at its own length, so twice the text is
  // ample.
  std::vector<unsigned char> out(text.size() * 2);
  for (auto _ : state) {
    KTRef<IKTString> string = IKTString::Create(text.data(), text.size(), IKTEncoding::UTF8());
    size_t used = 0;
    string->GetBytes(KTRange(0, static_cast<uint64_t>(string->Length())), IKTEncoding::UTF8(), 0,
                     out.data(), out.size(), used);
    benchmark::DoNotOptimize(used);
  }
  // Counts the input once per iteration though it is converted both ways; the other round trips
  // count alike, so their byte rates compare.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StringRoundTrip)->Arg(0)->Arg(1);

// The straightforward loops, without validation, into and out of std::u16string.
void BM_HandLoopRoundTrip(benchmark::State& state) {
  const std::string& text = TextOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::u16string units;
    // UTF-8 never yields more units than it has bytes (four bytes give two units), so this one
    // reservation is enough.
    units.reserve(text.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
      uint32_t c = *p++;
      // Lead bytes are tested from the highest range down. The bytes after them are read without a
      // check against end, which relies on the text holding only whole characters.
      if (c >= 0xF0) {
        c = ((c & 0x07) << 18) | ((p[0] & 0x3F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        p += 3;
        // A code point above 0xFFFF becomes a surrogate pair: F0 9F 98 80 decodes to 0x1F600, less
        // 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
        c -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        continue;
      }
      if (c >= 0xE0) {
        c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
        p += 2;
      } else if (c >= 0xC0) {
        c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
        p += 1;
      }
      units.push_back(static_cast<char16_t>(c));
    }
    std::string back;
    back.reserve(text.size());
    for (size_t i = 0; i < units.size(); ++i) {
      uint32_t c = units[i];
      // The bound on i + 1 keeps the read of the second half inside the string; ++i then consumes
      // it, so the loop does not encode it again. 0xD83D and 0xDE00 give 0xF400 + 0x200 + 0x10000
      // = 0x1F600.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
        c = ((c - 0xD800) << 10) + (units[++i] - 0xDC00) + 0x10000;
        back.push_back(static_cast<char>(0xF0 | (c >> 18)));
        back.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        back.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        back.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else if (c < 0x80) {
        back.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        back.push_back(static_cast<char>(0xC0 | (c >> 6)));
        back.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        back.push_back(static_cast<char>(0xE0 | (c >> 12)));
        back.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        back.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HandLoopRoundTrip)->Arg(0)->Arg(1);

void BM_IconvRoundTrip(benchmark::State& state) {
  const std::string& text = TextOf(static_cast<int>(state.range(0)));
  // Naming the byte order keeps iconv from putting a byte order mark before the units. Both
  // descriptors are opened once, so the loop times conversion alone.
  iconv_t to16 = iconv_open("UTF-16LE", "UTF-8");
  iconv_t to8 = iconv_open("UTF-8", "UTF-16LE");
  // ASCII is the widest case, two bytes out for each byte in, and fills this buffer exactly.
  std::vector<char> units(text.size() * 2);
  std::vector<char> back(text.size() * 2);
  for (auto _ : state) {
    // iconv advances the pointers and lowers the counts it is given, so all of them are set afresh
    // in each iteration.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = units.data();
    size_t outLeft = units.size();
    iconv(to16, &in, &inLeft, &out, &outLeft);
    char* in16 = units.data();
    // What the first conversion wrote, capacity less what was left, is the input of the way back.
    size_t in16Left = units.size() - outLeft;
    char* out8 = back.data();
    size_t out8Left = back.size();
    iconv(to8, &in16, &in16Left, &out8, &out8Left);
    benchmark::DoNotOptimize(out8Left);
  }
  iconv_close(to16);
  iconv_close(to8);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IconvRoundTrip)->Arg(0)->Arg(1);

std::u16string Units(size_t n) {
  std::u16string units;
  for (size_t i = 0; i < n; ++i) units.push_back(static_cast<char16_t>(u'a' + i % 26));
  return units;
}

void BM_StringEquals(benchmark::State& state) {
  const std::u16string units = Units(static_cast<size_t>(state.range(0)));
  const uint16_t* raw = reinterpret_cast<const uint16_t*>(units.data());
  KTRef<IKTString> a = IKTString::Create(raw, units.size());
  // A second object with equal contents, so that comparing pointers cannot settle equality.
  KTRef<IKTString> b = IKTString::Create(raw, units.size());
  for (auto _ : state) benchmark::DoNotOptimize(a->Equals(b.Get()));
}
BENCHMARK(BM_StringEquals)->Arg(64)->Arg(1024);

void BM_ViewEquals(benchmark::State& state) {
  const std::u16string a = Units(static_cast<size_t>(state.range(0)));
  const std::u16string b = a;
  const std::u16string_view x(a);
  const std::u16string_view y(b);
  for (auto _ : state) {
    // Letting the pointers escape keeps the compiler from working out the comparison once and
    // reusing it for every iteration.
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::DoNotOptimize(x == y);
  }
}
BENCHMARK(BM_ViewEquals)->Arg(64)->Arg(1024);

// The hash rule itself: strings that are not UTF-16 forms, and mutable ones, compute it each time.
void BM_StringHashRule(benchmark::State& state) {
  const std::u16string units = Units(static_cast<size_t>(state.range(0)));
  const uint16_t* raw = reinterpret_cast<const uint16_t*>(units.data());
  for (auto _ : state) {
    benchmark::DoNotOptimize(raw);
    benchmark::DoNotOptimize(IKTString::HashUnits(raw, static_cast<int32_t>(units.size())));
  }
}
BENCHMARK(BM_StringHashRule)->Arg(64)->Arg(1024);

// A UTF-16 string keeps its hash.
void BM_StringHashCached(benchmark::State& state) {
  const std::u16string units = Units(static_cast<size_t>(state.range(0)));
  KTRef<IKTString> string =
      IKTString::Create(reinterpret_cast<const uint16_t*>(units.data()), units.size());
  for (auto _ : state) benchmark::DoNotOptimize(string->Hash());
}
BENCHMARK(BM_StringHashCached)->Arg(64)->Arg(1024);

// The anchor for both the computed and the kept hash. std::hash is a different function, so only
// the costs compare, not the values.
void BM_ViewHash(benchmark::State& state) {
  const std::u16string units = Units(static_cast<size_t>(state.range(0)));
  const std::u16string_view view(units);
  const std::hash<std::u16string_view> hash;
  for (auto _ : state) {
    benchmark::DoNotOptimize(view.data());
    benchmark::DoNotOptimize(hash(view));
  }
}
BENCHMARK(BM_ViewHash)->Arg(64)->Arg(1024);

}  // namespace

// The names built here must match the registered ones, argument included, or the row reads "not
// run". Only the hand-loop comparison has a goal, at most 1.3 times its median; the other rows
// show "-".
int main(int argc, char** argv) {
  using ktfoundation::bench::Goal;
  std::vector<ktfoundation::bench::Ratio> ratios;
  for (const char* kind : {"/0", "/1"}) {
    ratios.push_back({std::string("BM_StringRoundTrip") + kind,
                      std::string("BM_HandLoopRoundTrip") + kind, Goal::RatioAtMost(1.3)});
    ratios.push_back(
        {std::string("BM_StringRoundTrip") + kind, std::string("BM_IconvRoundTrip") + kind});
  }
  for (const char* size : {"/64", "/1024"}) {
    ratios.push_back({std::string("BM_StringEquals") + size, std::string("BM_ViewEquals") + size});
    ratios.push_back({std::string("BM_StringHashRule") + size, std::string("BM_ViewHash") + size});
    ratios.push_back(
        {std::string("BM_StringHashCached") + size, std::string("BM_ViewHash") + size});
  }
  return ktfoundation::bench::RunWithRatios(argc, argv, ratios);
}
