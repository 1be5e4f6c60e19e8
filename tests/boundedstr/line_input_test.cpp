/*
 * Runs gets_safe in a child whose standard input is a given string and compares what comes back. A
 * line that does not fit in size - 1 bytes is consumed to its end and leaves the empty string, not
 * a shortened line, so the next call starts on the next line. The end of input gives the empty
 * string too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boundedstr/SafeStringAPIs.h"
#include "stdio_child.h"

namespace {

using boundedstr_test::ChildRun;
using boundedstr_test::RunWithStdio;
using namespace std::string_literals;

// Reads `lines` lines from `input` with buffers of `size` bytes in a child and reports each
// result as the buffer's bytes up to (not including) its first NUL, or "null".
std::vector<std::string> ReadLines(const std::string& input, size_t size, int lines) {
  ChildRun run = RunWithStdio(input, [size, lines] {
    std::string report;
    for (int i = 0; i < lines; ++i) {
      // Fresh for each call, so a result cannot be left over from the line before.
      std::vector<char> buffer(size, '#');
      char* got = gets_safe(buffer.data(), buffer.size());
      report += got == buffer.data() ? std::string(got) : "null";
      report += '\n';
    }
    return report;
  });
  // EXPECT rather than ASSERT, since the fatal form works only in functions returning void.
  EXPECT_TRUE(run.exitedCleanly);
  std::vector<std::string> results;
  size_t start = 0;
  // Each result ends in a newline and holds none itself, so empty results survive the split.
  for (size_t end; (end = run.report.find('\n', start)) != std::string::npos; start = end + 1)
    results.push_back(run.report.substr(start, end - start));
  return results;
}

TEST(GetsSafe, Cases) {
  struct {
    const char* label;
    std::string input;
    size_t size;
    std::vector<std::string> lines;
  } cases[] = {
      {"line of size - 1 bytes is kept", "abc\nd\n", 4, {"abc", "d"}},
      {"line of size bytes leaves the empty string", "abcd\nxy\n", 4, {"", "xy"}},
      {"rest of a long line is dropped", "abcdefghijkl\nz\n", 4, {"", "z"}},
      {"byte 0xFF is an ordinary byte",
       "a\xff"
       "b\nc\n",
       8,
       {"a\xff"
        "b",
        "c"}},
      {"byte 0xFF does not end a long line",
       "abc\xff"
       "defgh\nz\n",
       4,
       {"", "z"}},
      {"empty line", "\nx\n", 4, {"", "x"}},
      {"last line without a newline", "xy", 4, {"xy", ""}},
      {"end of input gives the empty string", "", 4, {"", ""}},
      {"size 1 keeps only empty lines", "\na\n\n", 1, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The number of expected lines is also the number of reads: {"xy", ""} for input "xy" makes
    // the second call meet the end of input.
    EXPECT_EQ(ReadLines(c.input, c.size, static_cast<int>(c.lines.size())), c.lines);
  }
}

TEST(GetsSafe, StoresNulBytesOfTheLine) {
  ChildRun run = RunWithStdio("a\0b\nc\n"s, [] {
    char buffer[6] = {'#', '#', '#', '#', '#', '#'};
    gets_safe(buffer, sizeof buffer);
    // Copied by size to keep the NULs: three line bytes, the terminator, two bytes untouched.
    std::string first(buffer, sizeof buffer);
    gets_safe(buffer, sizeof buffer);
    return first + "|" + buffer;
  });
  ASSERT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.report, "a\0b\0##|c"s);
}

TEST(GetsSafe, RefusesWithoutReading) {
  ChildRun run = RunWithStdio("abc\n", [] {
    char buffer[8];
    bool refused = gets_safe(nullptr, 8) == nullptr && gets_safe(buffer, 0) == nullptr;
    return std::string(refused ? "refused " : "read ") + gets_safe(buffer, sizeof buffer);
  });
  ASSERT_TRUE(run.exitedCleanly);
  // Getting "abc" whole shows that neither refused call consumed input.
  EXPECT_EQ(run.report, "refused abc");
}

}  // namespace
