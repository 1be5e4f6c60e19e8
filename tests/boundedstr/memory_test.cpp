#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "boundedstr/SafeMemoryAPIs.h"
#include "test_buffers.h"

namespace {

using boundedstr_test::Image;
using boundedstr_test::Poisoned;
using namespace std::string_literals;

// memcpy_safe and memmove_safe take the same arguments and keep the same rules.
using CopyRoutine = int (*)(void*, size_t, const void*, size_t);

struct CopyCase {
  const char* label;
  size_t destSize;
  bool nullDest;
  bool nullSrc;
  size_t count;
  int rc;
  std::string image;
};

const CopyCase kCopyCases[] = {
    {"exact fit", 4, false, false, 4, SAFE_OK, "abcd"},
    {"room to spare", 6, false, false, 3, SAFE_OK, "abc###"},
    {"one byte more than the room copies nothing", 4, false, false, 5, SAFE_TOO_SMALL, "####"},
    {"count 0", 4, false, false, 0, SAFE_OK, "####"},
    {"size 0 with count 0", 0, false, false, 0, SAFE_OK, "#"},
    {"size 0 with count 1", 0, false, false, 1, SAFE_TOO_SMALL, "#"},
    {"null source leaves the destination alone", 4, false, true, 2, SAFE_BAD_ARGUMENT, "####"},
    {"null source with count 0", 4, false, true, 0, SAFE_BAD_ARGUMENT, "####"},
    {"null destination", 4, true, false, 0, SAFE_BAD_ARGUMENT, "####"},
};

void RunCopyCases(CopyRoutine routine) {
  const std::string source = "abcdefgh";
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.label);
    auto dest = Poisoned(std::max<size_t>(c.destSize, 1));  // size 0 still has a byte to spoil
    int rc = routine(c.nullDest ? nullptr : dest.data(), c.destSize,
                     c.nullSrc ? nullptr : source.data(), c.count);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(Image(dest), c.image);
  }
}

TEST(MemcpySafe, Cases) { RunCopyCases(memcpy_safe); }

TEST(MemmoveSafe, Cases) { RunCopyCases(memmove_safe); }

TEST(MemmoveSafe, OverlappingRegionsInBothDirections) {
  struct {
    const char* label;
    size_t from, to, count;
    std::string image;
  } cases[] = {
      {"towards the end", 0, 2, 6, "ababcdefij"},
      {"towards the start", 2, 0, 6, "cdefghghij"},
      {"onto itself", 3, 3, 4, "abcdefghij"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string buffer = "abcdefghij";
    EXPECT_EQ(memmove_safe(&buffer[c.to], buffer.size() - c.to, &buffer[c.from], c.count), SAFE_OK);
    EXPECT_EQ(buffer, c.image);
  }
}

TEST(MemmoveSafe, OverlapBeyondTheDestinationSizeMovesNothing) {
  std::string buffer = "abcdefghij";
  EXPECT_EQ(memmove_safe(&buffer[2], 5, &buffer[0], 6), SAFE_TOO_SMALL);
  EXPECT_EQ(buffer, "abcdefghij");
}

TEST(MemsetSafe, Cases) {
  struct {
    const char* label;
    size_t destSize;
    bool nullDest;
    int value;
    size_t count;
    int rc;
    std::string image;
  } cases[] = {
      {"exact fit", 4, false, 'x', 4, SAFE_OK, "xxxx"},
      {"part of the buffer", 4, false, 'x', 2, SAFE_OK, "xx##"},
      {"only the low byte of the value", 3, false, 0x1262, 3, SAFE_OK, "bbb"},
      {"zero bytes", 3, false, 0, 3, SAFE_OK, "\0\0\0"s},
      {"one byte more than the room fills nothing", 4, false, 'x', 5, SAFE_TOO_SMALL, "####"},
      {"count 0", 4, false, 'x', 0, SAFE_OK, "####"},
      {"null destination", 4, true, 'x', 0, SAFE_BAD_ARGUMENT, "####"},
      {"size 0 with count 0", 0, false, 'x', 0, SAFE_OK, "#"},
      {"size 0 with count 1", 0, false, 'x', 1, SAFE_TOO_SMALL, "#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto dest = Poisoned(std::max<size_t>(c.destSize, 1));  // size 0 still has a byte to spoil
    EXPECT_EQ(memset_safe(c.nullDest ? nullptr : dest.data(), c.destSize, c.value, c.count), c.rc);
    EXPECT_EQ(Image(dest), c.image);
  }
}

}  // namespace
