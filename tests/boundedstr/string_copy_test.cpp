#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "boundedstr/SafeStringAPIs.h"
#include "test_buffers.h"

namespace {

using boundedstr_test::Holding;
using boundedstr_test::Image;
using boundedstr_test::Poisoned;
using namespace std::string_literals;

TEST(StrnlenSafe, Cases) {
  // An unterminated heap block of exactly four bytes: nothing past it may be read.
  auto unterminated = Holding("abcd");
  struct {
    const char* label;
    const char* text;
    size_t maximum;
    size_t length;
  } cases[] = {
      {"null text", nullptr, 10, 0},
      {"maximum 0", "abc", 0, 0},
      {"shorter than the maximum", "abc", 10, 3},
      {"as long as the maximum", "abc", 3, 3},
      {"longer than the maximum", "abc", 2, 2},
      {"empty", "", 5, 0},
      {"unterminated block", unterminated.data(), unterminated.size(), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(strnlen_safe(c.text, c.maximum), c.length);
  }
}

struct CopyCase {
  const char* label;
  size_t destSize;
  bool nullDest;
  const char* src;
  size_t count;  // strncpy_safe only
  int rc;
  std::string image;
};

TEST(StrcpySafe, Cases) {
  const CopyCase cases[] = {
      {"3-byte text into 4 bytes", 4, false, "abc", 0, SAFE_OK, "abc\0"s},
      {"3-byte text into 3 bytes keeps 2", 3, false, "abc", 0, SAFE_TOO_SMALL, "ab\0"s},
      {"nothing written past the NUL", 6, false, "abc", 0, SAFE_OK, "abc\0##"s},
      {"empty text", 1, false, "", 0, SAFE_OK, "\0"s},
      {"one byte keeps nothing", 1, false, "abc", 0, SAFE_TOO_SMALL, "\0"s},
      {"size 0 is never written", 0, false, "abc", 0, SAFE_BAD_ARGUMENT, "#"},
      {"null source empties the destination", 4, false, nullptr, 0, SAFE_BAD_ARGUMENT, "\0###"s},
      {"null destination", 4, true, "abc", 0, SAFE_BAD_ARGUMENT, "####"},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto dest = Poisoned(std::max<size_t>(c.destSize, 1));  // size 0 still has a byte to spoil
    EXPECT_EQ(strcpy_safe(c.nullDest ? nullptr : dest.data(), c.destSize, c.src), c.rc);
    EXPECT_EQ(Image(dest), c.image);
  }
}

TEST(StrncpySafe, Cases) {
  const CopyCase cases[] = {
      {"count below the size keeps count bytes", 3, false, "abcdef", 2, SAFE_OK, "ab\0"s},
      {"count equal to the size keeps size - 1", 2, false, "abcdef", 2, SAFE_TOO_SMALL, "a\0"s},
      {"source ends before count", 4, false, "a", 2, SAFE_OK, "a\0##"s},
      {"count equal to the source length", 4, false, "abc", 3, SAFE_OK, "abc\0"s},
      {"source NUL lands in the last byte", 4, false, "abc", 4, SAFE_OK, "abc\0"s},
      {"count past the size", 4, false, "abcd", 10, SAFE_TOO_SMALL, "abc\0"s},
      {"largest count", 4, false, "ab", SIZE_MAX, SAFE_OK, "ab\0#"s},
      {"count 0 empties", 4, false, "abc", 0, SAFE_OK, "\0###"s},
      {"null destination, size and count 0", 0, true, "abc", 0, SAFE_OK, "#"},
      {"null destination, count 1", 0, true, "abc", 1, SAFE_BAD_ARGUMENT, "#"},
      {"null destination with a size", 4, true, "abc", 0, SAFE_BAD_ARGUMENT, "####"},
      {"size 0 is never written", 0, false, "abc", 2, SAFE_BAD_ARGUMENT, "#"},
      {"null source empties the destination", 4, false, nullptr, 2, SAFE_BAD_ARGUMENT, "\0###"s},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto dest = Poisoned(std::max<size_t>(c.destSize, 1));  // size 0 still has a byte to spoil
    EXPECT_EQ(strncpy_safe(c.nullDest ? nullptr : dest.data(), c.destSize, c.src, c.count), c.rc);
    EXPECT_EQ(Image(dest), c.image);
  }
}

TEST(StrncpySafe, ReadsNoSourceByteBeyondCount) {
  auto unterminated = Holding("abcd");
  auto dest = Poisoned(8);
  EXPECT_EQ(strncpy_safe(dest.data(), dest.size(), unterminated.data(), 4), SAFE_OK);
  EXPECT_EQ(Image(dest), "abcd\0###"s);
}

struct CatCase {
  const char* label;
  std::string before;  // the destination's bytes; its size is theirs
  const char* src;
  size_t count;  // strncat_safe only
  int rc;
  std::string after;
};

TEST(StrcatSafe, Cases) {
  const CatCase cases[] = {
      {"1 byte onto 2 in 4 bytes", "ab\0#"s, "c", 0, SAFE_OK, "abc\0"s},
      {"1 byte onto 2 in 3 bytes leaves the text", "ab\0"s, "c", 0, SAFE_TOO_SMALL, "ab\0"s},
      {"cut to what fits", "ab\0##"s, "cdef", 0, SAFE_TOO_SMALL, "abcd\0"s},
      {"onto the empty string", "\0###"s, "xyz", 0, SAFE_OK, "xyz\0"s},
      {"empty source", "ab\0"s, "", 0, SAFE_OK, "ab\0"s},
      {"no NUL within the size empties", "abcd", "x", 0, SAFE_BAD_ARGUMENT, "\0bcd"s},
      {"null source empties", "ab\0#"s, nullptr, 0, SAFE_BAD_ARGUMENT, "\0b\0#"s},
  };
  for (const CatCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto dest = Holding(c.before);
    EXPECT_EQ(strcat_safe(dest.data(), dest.size(), c.src), c.rc);
    EXPECT_EQ(Image(dest), c.after);
  }
}

TEST(StrncatSafe, Cases) {
  const CatCase cases[] = {
      {"count below the source", "ab\0###"s, "cdef", 2, SAFE_OK, "abcd\0#"s},
      {"count filling the room exactly", "ab\0#"s, "cdef", 1, SAFE_OK, "abc\0"s},
      {"count one past the room", "ab\0#"s, "cdef", 2, SAFE_TOO_SMALL, "abc\0"s},
      {"source ends before count", "ab\0#"s, "c", 5, SAFE_OK, "abc\0"s},
      {"largest count", "ab\0##"s, "cd", SIZE_MAX, SAFE_OK, "abcd\0"s},
      {"count 0 leaves the destination", "ab\0###"s, "cdef", 0, SAFE_OK, "ab\0###"s},
      {"count 0 still needs a NUL", "abcd", "x", 0, SAFE_BAD_ARGUMENT, "\0bcd"s},
      {"no NUL within the size empties", "abcd", "x", 3, SAFE_BAD_ARGUMENT, "\0bcd"s},
      {"null source empties", "ab\0#"s, nullptr, 2, SAFE_BAD_ARGUMENT, "\0b\0#"s},
  };
  for (const CatCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto dest = Holding(c.before);
    EXPECT_EQ(strncat_safe(dest.data(), dest.size(), c.src, c.count), c.rc);
    EXPECT_EQ(Image(dest), c.after);
  }
}

TEST(StrcatSafe, NullOrEmptyDestinations) {
  auto dest = Holding("a\0"s);
  EXPECT_EQ(strcat_safe(dest.data(), 0, "x"), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(strncat_safe(dest.data(), 0, "x", 1), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(strncat_safe(dest.data(), 0, "x", 0), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(Image(dest), "a\0"s) << "size 0 is never written";

  EXPECT_EQ(strcat_safe(nullptr, 0, "x"), SAFE_OK);
  EXPECT_EQ(strcat_safe(nullptr, 4, "x"), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(strncat_safe(nullptr, 0, "x", 0), SAFE_OK);
  EXPECT_EQ(strncat_safe(nullptr, 0, "x", 1), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(strncat_safe(nullptr, 4, "x", 0), SAFE_BAD_ARGUMENT);
}

TEST(StrchrSafe, Cases) {
  // An unterminated heap block of exactly four bytes: nothing past it may be read.
  auto unterminated = Holding("abcd");
  const char* text = "abcabc";
  const char* high = "a\xff";
  const char* abc = "abc";
  struct {
    const char* label;
    const char* text;
    size_t maximum;
    int ch;
    const char* found;
  } cases[] = {
      {"first match", text, 6, 'b', text + 1},
      {"match beyond the maximum", text, 2, 'c', nullptr},
      {"match at the maximum's last byte", text, 3, 'c', text + 2},
      {"no match stops at the NUL", abc, 100, 'z', nullptr},
      {"NUL within the maximum", abc, 4, 0, abc + 3},
      {"NUL just past the maximum", abc, 3, 0, nullptr},
      {"character taken as unsigned char", text, 6, 0x162, text + 1},
      {"negative character", high, 2, -1, high + 1},
      {"high byte", high, 2, 0xff, high + 1},
      {"unterminated block", unterminated.data(), 4, 'x', nullptr},
      {"unterminated block, NUL asked", unterminated.data(), 4, 0, nullptr},
      {"null text", nullptr, 4, 'a', nullptr},
      {"maximum 0", text, 0, 'a', nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(strchr_safe(c.text, c.maximum, c.ch), c.found);
  }
}

}  // namespace
