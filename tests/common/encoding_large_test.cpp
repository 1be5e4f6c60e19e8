// Base64 of a text so long that what one libb64 call writes no longer counts in an int. It takes
// about 4 GB of memory, so it runs alone (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>

#include "common/src/utils/encoding_util.h"

namespace {

using qorl::tavhtmlengine::util::encoding::EncodeBase64;

TEST(Base64Test, EncodesMoreThanAnIntCanCount) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "about 4 GB of text, more than a sanitizer's shadow memory should carry";
#endif
  // From about 1.6 GB on, the text one libb64 call writes no longer counts in an int.
  const size_t length = 1600000002;  // a multiple of 3: no padding
  const std::string text = EncodeBase64(std::string(length, 'x'));
  std::string line;
  for (int i = 0; i < 18; ++i) line += "eHh4";
  line += '\n';
  const size_t lines = length / 54;
  const std::string tail = [&] {
    std::string groups;
    for (size_t i = 0; i < length % 54 / 3; ++i) groups += "eHh4";
    return groups + "\n";
  }();
  ASSERT_EQ(text.size(), lines * line.size() + tail.size());
  size_t at = 0;
  while (at < lines * line.size() && text.compare(at, line.size(), line) == 0) at += line.size();
  EXPECT_EQ(at, lines * line.size()) << "line " << at / line.size() << " differs";
  EXPECT_EQ(text.compare(at, tail.size(), tail), 0);
}

}  // namespace
