// A page's "ReadFile" of a 1 MiB and a 16 MiB text file, as UTF-8 and as Base64, inside a render
// process run in this process, against reading the same file's bytes with the foundation's
// whole-file read. After the runs, each ratio (page call / foundation read).
#import <Foundation/Foundation.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTString.h"
#include "foundation/io/IKTFile.h"
#include "foundation/ratio_reporter.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::data::IKTString;
using ktfoundation::io::IKTFile;
using qorl::tavhtmlengine::IIPCManager;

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

// The render process with a page, its host link made to a name nobody serves.
struct Page {
  Page()
      : link(
            IIPCManager::Create(("tav-bench-nobody-" + std::to_string(getpid())).c_str(), "bench")),
        app(ITAVHtmlEngineApp::Create(link.get(), nullptr)),
        renderer(app.get()),
        frame(renderer.CreateFrame("main")),
        context(frame->GetV8Context()) {
    // The page keeps only the length: the text stays in the page, as a page's would.
    CefRefPtr<CefV8Exception> exception;
    context->Eval("(function (path, encoding) { return tav.ReadFile(path, encoding).length; })", "",
                  1, readFile, exception);
  }

  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  std::unique_ptr<IIPCManager> link;
  CefRefPtr<ITAVHtmlEngineApp> app;
  tav::cef::InProcessRenderer renderer;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefV8Context> context;
  CefRefPtr<CefV8Value> readFile;
};

Page& ThePage() {
  static Page* page = new Page();
  return *page;
}

void PageReadFile(benchmark::State& state, const char* encoding) {
  Page& page = ThePage();
  const CefV8ValueList arguments = {CefV8Value::CreateString(TextFile(state.range(0))),
                                    CefV8Value::CreateString(encoding)};
  for (auto _ : state) {
    CefRefPtr<CefV8Value> length =
        page.readFile->ExecuteFunctionWithContext(page.context, nullptr, arguments);
    if (!length || length->GetIntValue() <= 0) {
      state.SkipWithError("ReadFile answered no text");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PageReadFileUTF8(benchmark::State& state) { PageReadFile(state, "UTF-8"); }
void BM_PageReadFileBase64(benchmark::State& state) { PageReadFile(state, "Base64"); }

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

}  // namespace

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  std::vector<ktfoundation::bench::Ratio> ratios;
  for (const int64_t size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    for (const char* measured : {"BM_PageReadFileUTF8", "BM_PageReadFileBase64"}) {
      ratios.push_back({measured + arg, "BM_FoundationRead" + arg});
    }
  }
  const int result = ktfoundation::bench::RunWithRatios(argc, argv, ratios);
  [pool release];
  return result;
}
