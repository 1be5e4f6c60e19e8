/*
 * Checks the bounded printf family by return value and by what the buffer holds afterwards.
 * Poisoned buffers show as '#' in Image, so one expected string tells both what was written and
 * what was left alone. Text that fits answers its length; text the buffer cuts keeps size - 1
 * bytes and a NUL and answers SAFE_TOO_SMALL. The variants that print run in a child, which hands
 * back its output and a report string.
 */
#include <clocale>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "boundedstr/SafeStringAPIs.h"
#include "stdio_child.h"
#include "test_buffers.h"

namespace {

using boundedstr_test::ChildRun;
using boundedstr_test::Image;
using boundedstr_test::Poisoned;
using boundedstr_test::RunWithStdio;
using namespace std::string_literals;

// Null formats come through a variable: the compiler's format check would refuse a literal one.
const char* const kNoFormat = nullptr;
const wchar_t* const kNoWideFormat = nullptr;

// Sizes past 32 bits, over a buffer that is really small: the output is short, so only a size
// narrowed to 32 bits (5 and negative, here) would cut it.
const size_t kSizeAbove4G = (size_t{1} << 32) + 5;
const size_t kSizeAbove2G = (size_t{1} << 31) + 5;

TEST(SprintfSafe, Cases) {
  struct {
    const char* label;
    size_t size;
    const char* text;
    int rc;
    // The whole buffer after the call, poison included. The s suffix on the rows keeps the NULs
    // inside, where a plain literal would end at the first.
    std::string image;
  } cases[] = {
      {"room to spare", 8, "12345", 5, "12345\0##"s},
      {"exact fill", 6, "12345", 5, "12345\0"s},
      {"one byte short is cut", 5, "12345", SAFE_TOO_SMALL, "1234\0"s},
      {"one byte keeps nothing", 1, "12345", SAFE_TOO_SMALL, "\0"s},
      {"empty result", 1, "", 0, "\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto buffer = Poisoned(c.size);
    EXPECT_EQ(sprintf_safe(buffer.data(), buffer.size(), "%s", c.text), c.rc);
    EXPECT_EQ(Image(buffer), c.image);
  }
}

TEST(SprintfSafe, FormatsItsArguments) {
  auto buffer = Poisoned(32);
  // 14 is 3 + 1 + 2 + 1 + 5 + 1 + 1: %05.1f pads 2.5 with zeros to five characters.
  EXPECT_EQ(sprintf_safe(buffer.data(), buffer.size(), "%d-%s-%05.1f-%c", -42, "ab", 2.5, 'z'), 14);
  EXPECT_STREQ(buffer.data(), "-42-ab-002.5-z");
}

TEST(SprintfSafe, RefusedArguments) {
  auto buffer = Poisoned(4);
  // This call must come first: the null format below writes a NUL into the same buffer, and the
  // poison would no longer be whole.
  EXPECT_EQ(sprintf_safe(buffer.data(), 0, "%s", "abc"), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(Image(buffer), "####") << "size 0 is never written";
  EXPECT_EQ(sprintf_safe(buffer.data(), buffer.size(), kNoFormat), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(Image(buffer), "\0###"s);
  EXPECT_EQ(sprintf_safe(nullptr, 4, "%s", "abc"), SAFE_BAD_ARGUMENT);
}

TEST(SprintfSafe, EncodingFailureAnswersTheFormattersResultAndEmpties) {
  // In the C locale a wide character outside ASCII has no multibyte form.
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  auto buffer = Poisoned(8);
  EXPECT_LT(sprintf_safe(buffer.data(), buffer.size(), "ab%ls", L"\u00e9"), 0);
  // Only the first byte is checked; whatever the formatter left behind it is not part of the
  // expectation.
  EXPECT_EQ(buffer[0], '\0');
}

TEST(SprintfSafe, KeepsSizesPast32Bits) {
  char buffer[32];
  // The size claims more than the 32 bytes there are, so the text must stay short: 11 characters
  // and a NUL take 12.
  EXPECT_EQ(sprintf_safe(buffer, kSizeAbove4G, "%s", "hello world"), 11);
  EXPECT_STREQ(buffer, "hello world");
  EXPECT_EQ(sprintf_safe(buffer, kSizeAbove2G, "%s", "hello world"), 11);
  EXPECT_STREQ(buffer, "hello world");
}

TEST(SnprintfSafe, Cases) {
  struct {
    const char* label;
    size_t size;
    // A count below the size is a cut the caller asked for, and the answer is still the full
    // length: count 3 of "abcde" keeps "abc" and answers 5. From count == size on, a cut is the
    // buffer's doing and answers SAFE_TOO_SMALL. Count 0 answers 0, not the length.
    size_t count;
    const char* text;
    int rc;
    std::string image;
  } cases[] = {
      {"count below the length answers the full length", 10, 3, "abcde", 5, "abc\0######"s},
      {"count exactly the length", 10, 5, "abcde", 5, "abcde\0####"s},
      {"count size - 1 and a longer text", 10, 9, "abcdefghijkl", 12, "abcdefghi\0"s},
      {"count past the size, text fits exactly", 10, 20, "abcdefghi", 9, "abcdefghi\0"s},
      {"count past the size, text too long", 10, 20, "abcdefghijkl", SAFE_TOO_SMALL,
       "abcdefghi\0"s},
      {"count equal to the size, text too long", 4, 4, "abcd", SAFE_TOO_SMALL, "abc\0"s},
      {"largest count", 4, SIZE_MAX, "ab", 2, "ab\0#"s},
      {"largest count, text too long", 4, SIZE_MAX, "abcd", SAFE_TOO_SMALL, "abc\0"s},
      {"count 0 empties", 4, 0, "abc", 0, "\0###"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto buffer = Poisoned(c.size);
    EXPECT_EQ(snprintf_safe(buffer.data(), buffer.size(), c.count, "%s", c.text), c.rc);
    EXPECT_EQ(Image(buffer), c.image);
  }
}

TEST(SnprintfSafe, RefusedArguments) {
  auto buffer = Poisoned(4);
  // A null buffer is accepted when size and count are both 0; the next two calls show that either
  // one being nonzero gets it refused.
  EXPECT_EQ(snprintf_safe(nullptr, 0, 0, "%s", "abc"), SAFE_OK);
  EXPECT_EQ(snprintf_safe(nullptr, 0, 1, "%s", "abc"), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(snprintf_safe(nullptr, 4, 0, "%s", "abc"), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(snprintf_safe(buffer.data(), 0, 2, "%s", "abc"), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(Image(buffer), "####") << "size 0 is never written";
  EXPECT_EQ(snprintf_safe(buffer.data(), buffer.size(), 2, kNoFormat), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(Image(buffer), "\0###"s);
}

TEST(SnprintfSafe, KeepsSizesPast32Bits) {
  char buffer[32];
  EXPECT_EQ(snprintf_safe(buffer, kSizeAbove4G, 20, "%s", "hello world"), 11);
  EXPECT_STREQ(buffer, "hello world");
  EXPECT_EQ(snprintf_safe(buffer, kSizeAbove4G, kSizeAbove4G, "%s", "hello world"), 11);
  EXPECT_STREQ(buffer, "hello world");
  EXPECT_EQ(snprintf_safe(buffer, 32, kSizeAbove4G, "%s", "hello world"), 11)
      << "a count past 32 bits is no count of 5";
  // A count narrowed to 5 would still answer 11, the full length, so it is the text that shows the
  // difference.
  EXPECT_STREQ(buffer, "hello world");
}

TEST(PrintfSafe, PrintsToStandardOutput) {
  ChildRun run = RunWithStdio("", [] {
    int printed = printf_safe("%d-%s|", 7, "ab");
    int refused = printf_safe(kNoFormat);
    return std::to_string(printed) + " " + std::to_string(refused);
  });
  ASSERT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.printed, "7-ab|");
  // "7-ab|" is five characters; the second number is the refused null format, which added nothing
  // to the output.
  EXPECT_EQ(run.report, "5 -1");
}

TEST(WprintfSafe, PrintsWideTextToStandardOutput) {
  ChildRun run = RunWithStdio("", [] {
    // Needed for the accented letters to have a multibyte form. Setting it in the child keeps the
    // parent in the "C" locale that the encoding test asserts.
    std::setlocale(LC_ALL, "C.UTF-8");
    int printed = wprintf_safe(L"%d-%ls|", 42, L"\u00e9t\u00e9");
    int refused = wprintf_safe(kNoWideFormat);
    return std::to_string(printed) + " " + std::to_string(refused);
  });
  ASSERT_TRUE(run.exitedCleanly);
  EXPECT_EQ(run.printed, "42-\xc3\xa9t\xc3\xa9|");
  // The answer counts wide characters, not bytes: 7 here, while the UTF-8 output takes 9 bytes.
  EXPECT_EQ(run.report, "7 -1");
}

}  // namespace
