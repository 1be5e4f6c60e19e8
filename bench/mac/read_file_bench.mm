// A page's "ReadFile" of a 1 MiB and a 16 MiB text file, as UTF-8 and as Base64, inside a render
// process run in this process, against two anchors: reading the same file's bytes with the
// foundation's whole-file read, and the same work done the plain way in the same page (a function
// of V8's own API that reads the file with one read of its known size and gives the page V8's
// string of the bytes, or of libb64's text of them). After the runs, each ratio.
#import <Foundation/Foundation.h>

#include <b64/encode.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <v8-context.h>
#include <v8-function.h>
#include <v8-isolate.h>
#include <v8-primitive.h>
#include <v8-template.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/engine_page.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTFile.h"
#include "foundation/ratio_reporter.h"

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::data::IKTString;
using ktfoundation::io::IKTFile;

constexpr int64_t kSizes[] = {1 << 20, 16 << 20};

// Text as files hold it: mostly ASCII lines, with a two- and a three-byte character in each.
const std::string& TextFile(int64_t size) {
  static std::map<int64_t, std::string> paths;
  std::string& path = paths[size];
  if (path.empty()) {
    path = std::filesystem::temp_directory_path() /
           ("tav-read-file-bench-" + std::to_string(getpid()) + "-" + std::to_string(size));
    const std::string line = "Gr\xC3\xBC\xC3\x9F"
                             "e, 20 \xE2\x82\xAC: the quick brown fox jumps over the lazy dog\n";
    std::string text;
    while (text.size() + line.size() <= static_cast<size_t>(size)) text += line;
    text.append(static_cast<size_t>(size) - text.size(), '.');
    std::ofstream(path, std::ios::binary) << text;
    std::atexit([] {
      for (const auto& entry : paths) std::remove(entry.second.c_str());
    });
  }
  return path;
}

// The file's bytes by one read of the size fstat gives; empty when it cannot be read.
std::string ReadWhole(const char* path) {
  std::string bytes;
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return bytes;
  struct stat status;
  if (fstat(file, &status) == 0) {
    bytes.resize(static_cast<size_t>(status.st_size));
    const ssize_t got = read(file, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  }
  close(file);
  return bytes;
}

// plainReadFile(path, encoding): what an embedder writes with V8's API alone. UTF-8 is read by
// V8's own decoder (which mends what is ill-formed rather than refusing it); Base64 is libb64's
// text without its last line feed, as the native gives it.
void PlainReadFile(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const v8::String::Utf8Value path(isolate, info[0]);
  const v8::String::Utf8Value encoding(isolate, info[1]);
  const std::string bytes = ReadWhole(*path);
  v8::Local<v8::String> text;
  if (std::string(*encoding) == "Base64") {
    const size_t groups = (bytes.size() + 2) / 3;
    std::string encoded(groups * 4 + groups / 18 + 1, '\0');
    base64::encoder encoder;
    int written = encoder.encode(bytes.data(), static_cast<int>(bytes.size()), encoded.data());
    written += encoder.encode_end(encoded.data() + written);
    if (!v8::String::NewFromOneByte(isolate, reinterpret_cast<const uint8_t*>(encoded.data()),
                                    v8::NewStringType::kNormal, written > 0 ? written - 1 : 0)
             .ToLocal(&text)) {
      return;
    }
  } else if (!v8::String::NewFromUtf8(isolate, bytes.data(), v8::NewStringType::kNormal,
                                      static_cast<int>(bytes.size()))
                  .ToLocal(&text)) {
    return;
  }
  info.GetReturnValue().Set(text);
}

// The render process with a page, its host link made to a name nobody serves.
struct Page : tav::bench::EnginePage {
  Page() {
    // The page keeps only the length: the text stays in the page, as a page's would.
    CefRefPtr<CefV8Exception> exception;
    context->Eval("(function (path, encoding) { return tav.ReadFile(path, encoding).length; })", "",
                  1, readFile, exception);
    context->Enter();
    {
      v8::Isolate* isolate = v8::Isolate::GetCurrent();
      v8::HandleScope scope(isolate);
      v8::Local<v8::Context> page = isolate->GetCurrentContext();
      page->Global()
          ->Set(
              page, v8::String::NewFromUtf8Literal(isolate, "plainReadFile"),
              v8::FunctionTemplate::New(isolate, PlainReadFile)->GetFunction(page).ToLocalChecked())
          .Check();
    }
    context->Exit();
    context->Eval("(function (path, encoding) { return plainReadFile(path, encoding).length; })",
                  "", 1, plainReadFile, exception);
  }

  CefRefPtr<CefV8Value> readFile;
  CefRefPtr<CefV8Value> plainReadFile;
};

Page& ThePage() {
  static Page* page = new Page();
  return *page;
}

void PageCall(benchmark::State& state, CefRefPtr<CefV8Value> Page::*function,
              const char* encoding) {
  Page& page = ThePage();
  const CefV8ValueList arguments = {CefV8Value::CreateString(TextFile(state.range(0))),
                                    CefV8Value::CreateString(encoding)};
  for (auto _ : state) {
    CefRefPtr<CefV8Value> length =
        (page.*function)->ExecuteFunctionWithContext(page.context, nullptr, arguments);
    if (!length || length->GetIntValue() <= 0) {
      state.SkipWithError("ReadFile answered no text");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PageReadFileUTF8(benchmark::State& state) { PageCall(state, &Page::readFile, "UTF-8"); }
void BM_PageReadFileBase64(benchmark::State& state) { PageCall(state, &Page::readFile, "Base64"); }
void BM_PagePlainReadUTF8(benchmark::State& state) {
  PageCall(state, &Page::plainReadFile, "UTF-8");
}
void BM_PagePlainReadBase64(benchmark::State& state) {
  PageCall(state, &Page::plainReadFile, "Base64");
}

void BM_FoundationRead(benchmark::State& state) {
  IKTAutoReleasePool* outer = IKTAutoReleasePool::Create();
  IKTString* path = IKTString::UTF8String(TextFile(state.range(0)).c_str());
  for (auto _ : state) {
    IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();
    benchmark::DoNotOptimize(IKTFile::Read(path, false)->BytePtr());
    pool->Dispose();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  outer->Dispose();
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const int64_t size : kSizes) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FoundationRead)->Apply(Sizes);
BENCHMARK(BM_PageReadFileUTF8)->Apply(Sizes);
BENCHMARK(BM_PageReadFileBase64)->Apply(Sizes);
BENCHMARK(BM_PagePlainReadUTF8)->Apply(Sizes);
BENCHMARK(BM_PagePlainReadBase64)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  std::vector<ktfoundation::bench::Ratio> ratios;
  for (const int64_t size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    for (const char* encoding : {"UTF8", "Base64"}) {
      const std::string measured = std::string("BM_PageReadFile") + encoding + arg;
      const bool text = std::string(encoding) == "UTF8";
      ratios.push_back(
          {measured, "BM_FoundationRead" + arg,
           text ? ktfoundation::bench::Goal::RatioAtMost(2) : ktfoundation::bench::Goal{}});
      ratios.push_back({measured, std::string("BM_PagePlainRead") + encoding + arg});
    }
  }
  const int result = ktfoundation::bench::RunWithRatios(argc, argv, ratios);
  [pool release];
  return result;
}
