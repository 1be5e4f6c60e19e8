#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boundedstr/SafeStringAPIs.h"
#include "test_buffers.h"

namespace {

using boundedstr_test::Holding;
using namespace std::string_literals;

struct Tokens {
  std::vector<std::string> tokens;
  size_t endOffset;  // where the context points after the last call
};

// Tokenizes the buffer to its end, as a caller would.
Tokens TokenizeAll(std::vector<char>& buffer, const char* delimiters) {
  Tokens out;
  char* context = nullptr;
  for (char* token = strtok_safe(buffer.data(), buffer.size(), delimiters, &context); token;
       token = strtok_safe(nullptr, buffer.size(), delimiters, &context)) {
    out.tokens.emplace_back(token);
    if (out.tokens.size() > buffer.size()) break;  // a runaway tokenizer fails, not hangs
  }
  out.endOffset = static_cast<size_t>(context - buffer.data());
  return out;
}

TEST(StrtokSafe, Cases) {
  struct {
    const char* label;
    std::string buffer;
    const char* delimiters;
    std::vector<std::string> tokens;
    size_t endOffset;
  } cases[] = {
      {"empty tokens are skipped", "a,,b\0"s, ",", {"a", "b"}, 4},
      {"leading and trailing delimiters", ",,a,\0"s, ",", {"a"}, 4},
      {"several delimiters", "a b\tc\0"s, " \t", {"a", "b", "c"}, 5},
      {"no delimiter in the text", "abc\0"s, ",", {"abc"}, 3},
      {"only delimiters", ",,,\0"s, ",", {}, 3},
      {"empty text", "\0"s, ",", {}, 0},
      {"empty delimiter set", "a,b\0"s, "", {"a,b"}, 3},
      {"text filling its buffer loses its last byte", "abcd", ",", {"abc"}, 3},
      {"scanning stops at the buffer's end", "a,b,cd"s, ",", {"a", "b", "c"}, 5},
      {"bytes after an early NUL are never reached", "a\0,b\0"s, ",", {"a"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto buffer = Holding(c.buffer);
    Tokens got = TokenizeAll(buffer, c.delimiters);
    EXPECT_EQ(got.tokens, c.tokens);
    EXPECT_EQ(got.endOffset, c.endOffset);
  }
}

TEST(StrtokSafe, KeepsAnsweringNullAtTheEnd) {
  auto buffer = Holding("a\0"s);
  char* context = nullptr;
  ASSERT_STREQ(strtok_safe(buffer.data(), buffer.size(), ",", &context), "a");
  EXPECT_EQ(strtok_safe(nullptr, buffer.size(), ",", &context), nullptr);
  EXPECT_EQ(strtok_safe(nullptr, buffer.size(), ",", &context), nullptr);
  EXPECT_EQ(context, buffer.data() + 1);
}

TEST(StrtokSafe, TwoTokenizationsInterleaveThroughTheirContexts) {
  auto first = Holding("a,b\0"s);
  auto second = Holding("x;y\0"s);
  char* firstContext = nullptr;
  char* secondContext = nullptr;
  EXPECT_STREQ(strtok_safe(first.data(), first.size(), ",", &firstContext), "a");
  EXPECT_STREQ(strtok_safe(second.data(), second.size(), ";", &secondContext), "x");
  EXPECT_STREQ(strtok_safe(nullptr, first.size(), ",", &firstContext), "b");
  EXPECT_STREQ(strtok_safe(nullptr, second.size(), ";", &secondContext), "y");
}

TEST(StrtokSafe, RefusedCalls) {
  auto buffer = Holding("a,b");
  char* context = nullptr;
  char* noPosition = nullptr;

  EXPECT_EQ(strtok_safe(buffer.data(), 0, ",", &context), nullptr);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "a,b") << "size 0 writes nothing";

  EXPECT_EQ(strtok_safe(buffer.data(), buffer.size(), nullptr, &context), nullptr);
  EXPECT_EQ(strtok_safe(buffer.data(), buffer.size(), ",", nullptr), nullptr);
  EXPECT_EQ(strtok_safe(nullptr, buffer.size(), ",", nullptr), nullptr);
  EXPECT_EQ(strtok_safe(nullptr, buffer.size(), ",", &noPosition), nullptr);
}

}  // namespace
