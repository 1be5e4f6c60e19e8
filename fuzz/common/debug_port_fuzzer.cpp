// Feeds the debug-port file reader arbitrary text. Beyond what the sanitizers catch (and a unit
// that runs too long): the reader never throws, writes at most one log line, never stores a host
// without a name, and refuses a text for its nesting exactly when the XML reader would build a
// tree deeper than the limit; and the nesting scan finds, for every text the XML reader takes,
// exactly the depth of the tree it builds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/recording_log.h"
#include "common/src/utils/util.h"
#include "common/src/utils/xml_nesting.h"
#include "common/xml_reader_depth.h"
#include "foundation/util/KTLog.h"

namespace {

tav::testing::RecordingLog* g_log = nullptr;

// Texts this long at most are also read straight with the XML reader, which recurses once per
// level: a few thousand levels stay far from the end of the stack.
constexpr size_t kLongestDirectRead = 8192;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "debug_port_fuzzer: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_log = new tav::testing::RecordingLog;
  ktfoundation::util::KTLog::SetDefault(g_log);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  g_log->Clear();
  std::stringstream stream(text);
  try {
    ParseXMLData(stream);
  } catch (...) {
    Fail("ParseXMLData threw", text);
  }

  const auto& lines = g_log->Lines();
  if (lines.size() > 1) Fail("more than one log line", lines[1]);
  static const std::string tooDeep =
      "ERROR Error occurs while getting debug port. debug port "
      "file nested deeper than " +
      std::to_string(kDebugPortFileMaxDepth) + " elements";
  const bool refusedForNesting = !lines.empty() && lines[0] == tooDeep;
  if (size <= kLongestDirectRead) {
    const long depth = tav::testing::ReaderDepth(text);
    const long limit = static_cast<long>(kDebugPortFileMaxDepth);
    if (depth > limit && !refusedForNesting) Fail("a tree deeper than the limit was read", text);
    if (depth >= 0 && depth <= limit && refusedForNesting) {
      Fail("a tree within the limit was refused", text);
    }
    if (depth >= 0) {
      if (!XMLNestsWithin(text, static_cast<size_t>(depth)))
        Fail("the scan counts more levels", text);
      if (depth > 0 && XMLNestsWithin(text, static_cast<size_t>(depth - 1))) {
        Fail("the scan counts fewer levels", text);
      }
    }
  }

  for (const auto& extension : ports) {
    for (const auto& host : extension.second) {
      if (host.first.empty()) Fail("a host without a name was stored", text);
    }
  }
  // Every input starts from nothing, and the map does not grow over the run.
  ports.clear();
  return 0;
}
