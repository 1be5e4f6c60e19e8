// The literal cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteral.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTString;
using impl::KTStringLiteralCount;
using impl::KTStringMakeLiteral;
using testing_support::PoolTest;
using testing_support::Text;

class LiteralTest : public PoolTest {};

// Texts for literals must live for the whole run.
const char* Persistent(const std::string& text) { return strdup(text.c_str()); }

TEST_F(LiteralTest, SameTextSameObject) {
  // Static, because the literal goes on pointing at the caller's text, as the UTF8String check
  // below shows.
  static const char kText[] = "literal-test-abc";
  // The count belongs to the whole process and other tests may have added literals, so only the
  // difference is checked.
  const int32_t before = KTStringLiteralCount();
  IKTString* first = KTStringMakeLiteral(kText, strlen(kText));
  IKTString* second = KTStringMakeLiteral(kText, strlen(kText));
  EXPECT_EQ(first, second);
  EXPECT_EQ(KTStringLiteralCount(), before + 1);
  // A separate array has its own address, so finding the same object here means that the cache
  // compares contents, not pointers.
  static const char kCopy[] = "literal-test-abc";  // equal text elsewhere in memory
  EXPECT_EQ(KTStringMakeLiteral(kCopy, strlen(kCopy)), first);
  EXPECT_EQ(Text(first->ClassName()), "ktfoundation::impl::KTLiteral");
  EXPECT_EQ(first->UTF8String(), kText) << "the caller's own text";
  EXPECT_EQ(first->Copy().Get(), first);
  EXPECT_EQ(first->RetainCount(), 666);
  // Release has no effect on a literal: the count reads the same before and after, and the object
  // remains usable.
  first->Release();
  EXPECT_EQ(first->RetainCount(), 666);
}

TEST_F(LiteralTest, EmptyTextIsTheEmptyString) {
  EXPECT_EQ(KTStringMakeLiteral("", 0), IKTString::String());
  EXPECT_EQ(KTSTR(""), IKTString::String());
}

TEST_F(LiteralTest, TheByteAfterTheTextTakesPart) {
  static const char kWithNul[] = "literal-test-ab";
  static const char kLonger[] = "literal-test-abX";
  IKTString* terminated = KTStringMakeLiteral(kWithNul, strlen(kWithNul));
  // Both calls pass the same fifteen characters. The first text is followed by a NUL and this one
  // by an X, which is enough to give two objects that are still equal as strings.
  IKTString* prefix = KTStringMakeLiteral(kLonger, strlen(kWithNul));
  EXPECT_NE(terminated, prefix);
  EXPECT_TRUE(terminated->Equals(prefix));
}

TEST_F(LiteralTest, CollidingTextsAreBothKept) {
  // Two short texts whose hashes pick the same slot.
  const auto slot = [](const std::string& text) {
    // The mask keeps the low ten bits, a slot from 0 to 1023. It has to agree with the cache's own
    // choice of slot; otherwise the test would still pass but no longer try a collision.
    return IKTString::HashBytes(reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int32_t>(text.size())) &
           1023;
  };
  const std::string first = "lc-abc";
  std::vector<std::string> texts;
  // There are 26 * 26 * 26 = 17576 candidates for 1024 slots. The test of texts.empty() in all
  // three loops ends the whole search at the first match.
  for (char x = 'a'; x <= 'z' && texts.empty(); ++x) {
    for (char y = 'a'; y <= 'z' && texts.empty(); ++y) {
      for (char z = 'a'; z <= 'z' && texts.empty(); ++z) {
        const std::string text = std::string("lc-") + x + y + z;
        // "lc-abc" is itself among the candidates and has to be left out, as it always shares its
        // own slot.
        if (text != first && slot(text) == slot(first)) texts.push_back(text);
      }
    }
  }
  // An assertion that stops the test, because texts[0] is read below.
  ASSERT_EQ(texts.size(), 1u);
  IKTString* a = KTStringMakeLiteral(Persistent(first), first.size());
  IKTString* b = KTStringMakeLiteral(Persistent(texts[0]), texts[0].size());
  EXPECT_NE(a, b);
  EXPECT_EQ(Text(a), first);
  EXPECT_EQ(Text(b), texts[0]);
  // Text that dies with the test will do here, since the literal already exists. The NUL that
  // c_str() puts after the text matches the one after the stored copy.
  EXPECT_EQ(KTStringMakeLiteral(first.c_str(), first.size()), a);
  EXPECT_EQ(KTStringMakeLiteral(texts[0].c_str(), texts[0].size()), b);
}

TEST_F(LiteralTest, ThreadsAskingForANewTextGetOneLiteral) {
  static const char kShared[] = "literal-test-shared";
  // Sized in advance so that each thread writes an element of its own and the vector needs no
  // lock.
  std::vector<IKTString*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&seen, i] { seen[i] = KTStringMakeLiteral(kShared, strlen(kShared)); });
  }
  for (auto& t : threads) t.join();
  for (IKTString* literal : seen) EXPECT_EQ(literal, seen[0]);
}

TEST(LiteralDeathTest, TheLiteralAfterTheLimitEndsTheProcess) {
  KT_THREADSAFE_DEATH_TESTS();
  // The statement runs in a child process, so filling the cache does not disturb other tests. The
  // pattern wants a "fill-" name first, proof that a lookup still works with 768 literals, and
  // then the fatal message from the next new text.
  EXPECT_DEATH(
      {
        const char* kept = nullptr;
        while (KTStringLiteralCount() < 768) {
          char name[32];
          // The current count makes the name unique, as each turn adds one literal. The buffer is
          // reused, hence the lasting copy on the next line.
          snprintf(name, sizeof(name), "fill-%d", KTStringLiteralCount());
          const char* text = Persistent(name);
          KTStringMakeLiteral(text, strlen(text));
          if (kept == nullptr) kept = text;
        }
        // Texts already cached still work at the limit.
        IKTString* again = KTStringMakeLiteral(kept, strlen(kept));
        fprintf(stderr, "%s\n", again == nullptr ? "lost" : Text(again).c_str());
        KTStringMakeLiteral(Persistent("one too many"), 12);
        fprintf(stderr, "still alive\n");
      },
      "fill-[0-9]+\n.*FATAL Fatal error in ktfoundation::data::IKTString "
      "\\*ktfoundation::impl::KTLiteralCache::Add\\(ktfoundation::impl::KTLiteral \\*, const char "
      "\\*, size_t\\)\n - Literal Cache overrun!");
}

}  // namespace
}  // namespace ktfoundation
