// String queries, transforms and number parsing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTASCIIWrapper.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/system/KTSysError.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTMutableList;
using data::IKTString;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using testing_support::U;
using util::KTRange;

class QueryTest : public PoolTest {};

// The brackets make empty pieces visible: "a,b,,c" gives [a][b][][c], while plain joining would
// hide the third piece.
std::string Pieces(IKTMutableList* list) {
  std::string joined;
  for (int32_t i = 0; i < list->Count(); ++i) {
    joined += "[" + Text(static_cast<IKTString*>(list->Get(i))) + "]";
  }
  return joined;
}

TEST_F(QueryTest, FindInEveryForm) {
  // Seventy digits and a dash put "needle" at index 71, so its last character is at 76.
  static const char kLong[] =
      "0123456789012345678901234567890123456789012345678901234567890123456789-needle-end";
  impl::KTASCIIWrapper wrapped(kLong);
  IKTString* copy = IKTString::String(&wrapped);
  // The loops try each pairing of text and pattern forms. The cast gives both list elements the
  // same pointer type, which the braces require.
  for (IKTString* text : {static_cast<IKTString*>(&wrapped), copy}) {
    for (IKTString* pattern : {KTSTR("needle"), Str("needle")}) {
      EXPECT_EQ(text->Find(pattern), KTRange(71, 6));
      // The range covers indices 0 to 75 and so lacks the last letter of the needle; a match must
      // lie wholly inside the range.
      EXPECT_EQ(text->Find(pattern, KTRange(0, 76)), KTRange::NotFound());
      // This range runs from 60 to 76 and just holds the needle. The result is counted from the
      // start of the text, 71, and not from the start of the range, which would be 11.
      EXPECT_EQ(text->Find(pattern, KTRange(60, 17)), KTRange(71, 6));
    }
  }
  IKTString* hello = Str("hello");
  EXPECT_EQ(hello->Find(Str("lo")), KTRange(3, 2));
  EXPECT_EQ(hello->Find(Str("lo"), KTRange(0, 4)), KTRange::NotFound());
  EXPECT_EQ(hello->Find(Str("l")), KTRange(2, 1));
  // An empty pattern is found at the start of the range with length 0.
  EXPECT_EQ(hello->Find(IKTString::String(), KTRange(1, 2)), KTRange(1, 0));
  // An empty range finds nothing, not even the empty pattern.
  EXPECT_EQ(hello->Find(IKTString::String(), KTRange(1, 0)), KTRange::NotFound());
  EXPECT_EQ(hello->Find(Str("hello!")), KTRange::NotFound());
  EXPECT_EQ(KTRange::NotFound().location, UINT64_MAX);
  // Location 3 plus length 3 is 6, past the five units of "hello"; the range is refused, not
  // shortened.
  EXPECT_THROW(hello->Find(Str("l"), KTRange(3, 3)), base::KTOutOfRange);
  EXPECT_THROW(hello->Find(nullptr), base::KTNullPtr);
}

TEST_F(QueryTest, PrefixesAndSuffixes) {
  IKTString* text = KTSTR("prefix-body-suffix");
  EXPECT_TRUE(text->HasPrefix(Str("prefix")));
  EXPECT_TRUE(text->HasSuffix(Str("-suffix")));
  EXPECT_FALSE(text->HasPrefix(Str("body")));
  EXPECT_FALSE(text->HasSuffix(KTSTR("prefix")));
  EXPECT_TRUE(text->HasPrefix(IKTString::String()));
  EXPECT_TRUE(IKTString::String()->HasSuffix(IKTString::String()));
  EXPECT_FALSE(Str("ab")->HasPrefix(Str("abc")));
  EXPECT_THROW(text->HasSuffix(nullptr), base::KTNullPtr);
}

TEST_F(QueryTest, Separate) {
  struct Case {
    const char* text;
    const char* separator;
    const char* pieces;
  };
  // The result has one piece more than there are separators, so separators at either end or side
  // by side give empty pieces. Empty text still gives one piece, and an empty separator leaves the
  // text whole.
  const Case cases[] = {
      {"a,b,,c", ",", "[a][b][][c]"}, {",a,", ",", "[][a][]"},
      {"abc", ",", "[abc]"},          {"", ",", "[]"},
      {"a::b", "::", "[a][b]"},       {"abc", "", "[abc]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pieces(Str(c.text)->Separate(Str(c.separator))), c.pieces) << c.text;
  EXPECT_THROW(Str("a")->Separate(nullptr), base::KTNullPtr);
}

TEST_F(QueryTest, SubstringsAndConcatenation) {
  IKTString* text = Str("hello world");
  // The second argument is the end index, not a length: units 2, 3 and 4 are taken.
  EXPECT_EQ(Text(text->SubString(2, 5)), "llo");
  EXPECT_EQ(Text(text->SubString(6)), "world");
  // A start equal to the length, 11, is allowed and gives the empty string; 12 is the first start
  // that throws.
  EXPECT_EQ(Text(text->SubString(11)), "");
  EXPECT_THROW(text->SubString(12), base::KTOutOfRange);
  EXPECT_THROW(text->SubString(-1), base::KTOutOfRange);
  // An end before the start throws, although both indices lie inside the text.
  EXPECT_THROW(text->SubString(4, 2), base::KTOutOfRange);
  EXPECT_EQ(Text(KTSTR("con")->Concat(Str("cat"))), "concat");
  EXPECT_THROW(text->Concat(nullptr), base::KTNullPtr);
  EXPECT_TRUE(text->IsEmpty() == false && IKTString::String()->IsEmpty());
}

TEST_F(QueryTest, TrimCaseAndRepresentations) {
  IKTString* padded = Str(" a b ");
  EXPECT_EQ(Text(padded->TrimWhitespace()), "a b");
  IKTString* clean = Str("ab");
  EXPECT_EQ(clean->TrimWhitespace(), clean) << "nothing to trim: the same object";
  EXPECT_EQ(Text(Str("\t\r\n")->TrimWhitespace()), "");
  // Only ASCII letters change case: the capital with the accent stays as it was while Z becomes z.
  EXPECT_EQ(testing_support::Units(IKTString::String(U(u"\u00c9a-Z\u00e9"))->ToLowercase()),
            u"\u00c9a-z\u00e9");
  EXPECT_EQ(Text(KTSTR("MiXeD")->ToUppercase()), "MIXED");

  IKTString* literal = KTSTR("rep");
  IKTString* rep = literal->ToUTF16Rep();
  // A literal has no UTF-16 units to hand out, so it must produce another object. A string that
  // already holds them returns itself, as the check on clean shows.
  EXPECT_NE(rep, literal);
  EXPECT_NE(rep->CharactersPtrNoCopy(), nullptr);
  EXPECT_EQ(clean->ToUTF16Rep(), clean);
  data::IKTMutableString* mutable_text = clean->MutableString();
  EXPECT_EQ(Text(mutable_text), "ab");
  IKTString* snapshot = mutable_text->ToUTF16Rep();
  // A mutable string must not return itself, or later edits would show through the result.
  EXPECT_NE(snapshot, static_cast<IKTString*>(mutable_text));
  EXPECT_EQ(Text(snapshot), "ab");
}

TEST_F(QueryTest, LenientNumbers) {
  // Leading spaces are skipped and reading stops at the first character that does not fit; with no
  // digits at all the answer is 0 and nothing is thrown.
  EXPECT_EQ(Str("  42abc")->IntValue(), 42);
  EXPECT_EQ(Str("abc")->IntValue(), 0);
  EXPECT_EQ(Str("-7")->LongValue(), -7);
  // 4294967297 is 2^32 + 1, so dropping the high bits leaves 1.
  EXPECT_EQ(Str("4294967297")->IntValue(), 1) << "the low 32 bits";
  EXPECT_EQ(Str("9000000000")->LongValue(), 9000000000LL);
  EXPECT_DOUBLE_EQ(Str("2.5e3x")->DoubleValue(), 2500.0);
  // The whole text takes part, however long.
  EXPECT_DOUBLE_EQ(Str("1.0000000000000000000000000000001e5")->DoubleValue(), 100000.0);
  EXPECT_EQ(IKTString::String((std::string(40, ' ') + "12").c_str(), util::IKTEncoding::UTF8())
                ->IntValue(),
            12);
  EXPECT_EQ(IKTString::String(U(u"12\u00e934"))->IntValue(), 12) << "ends at a non-ASCII unit";
}

TEST_F(QueryTest, StrictNumbers) {
  EXPECT_EQ(Str("ff")->ScanInt(16), 255);
  // "10" in base 2 is 2, and the sign is applied to it.
  EXPECT_EQ(Str("-10")->ScanLong(2), -2);
  EXPECT_DOUBLE_EQ(Str(" 0.25")->ScanDouble(), 0.25);
  struct Case {
    // The name of the C function that the error message must report: strtol for ScanInt, strtoll
    // for ScanLong and strtod for ScanDouble.
    const char* call;
    std::function<void()> scan;
  };
  // Unlike the lenient calls, these throw when no number can be read. Base 99 is refused as well,
  // as bases end at 36.
  const Case cases[] = {
      {"strtol", [] { Str("abc")->ScanInt(10); }},   {"strtoll", [] { Str("")->ScanLong(10); }},
      {"strtod", [] { Str("x1")->ScanDouble(); }},   {"strtol", [] { Str("12")->ScanInt(99); }},
      {"strtoll", [] { Str("  -x")->ScanLong(0); }},
  };
  for (const Case& c : cases) {
    try {
      c.scan();
      ADD_FAILURE() << c.call;
    } catch (const system::KTSysError& e) {
      EXPECT_EQ(e.Code(), EINVAL);
      EXPECT_EQ(e.Domain(), system::PosixError::kDomain);
      // With EINVAL being 22 on Linux, the first row expects "strtol() failed <22: Invalid
      // argument>".
      EXPECT_EQ(Text(e.What()), std::string(c.call) + "() failed <" + std::to_string(EINVAL) +
                                    ": " + strerrordesc_np(EINVAL) + ">");
    }
  }
}

}  // namespace
}  // namespace ktfoundation
