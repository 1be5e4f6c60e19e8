// String builders and mutable strings.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/impl/UTF8Builder.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTMutableString;
using data::IKTString;
using impl::UTF16Builder;
using impl::UTF16BuilderT;
using impl::UTF8BuilderT;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using testing_support::U;
using testing_support::Units;
using util::IKTEncoding;
using util::KTRange;

class BuilderTest : public PoolTest {};

std::u16string BuilderUnits(const UTF16Builder& builder) {
  return std::u16string(reinterpret_cast<const char16_t*>(builder.Units()),
                        static_cast<size_t>(builder.Length()));
}

// A request for n units yields (n + 266) / 256 * 256 - 11: n plus 11 is rounded up to a multiple
// of 256, then the 11 come off again. For 256 units that is 512 - 11 = 501, for 1 unit 256 - 11 =
// 245.
TEST_F(BuilderTest, InlineStorageThenSteps0f256Units) {
  UTF16BuilderT<255> builder;
  for (int i = 0; i < 255; ++i) builder.AppendChar('a');
  EXPECT_TRUE(builder.IsInline());
  EXPECT_EQ(builder.Capacity(), 255);
  // The 256th unit is the first that does not fit inline, so this append has to move the 255
  // earlier units to the heap as well.
  builder.AppendChar('b');
  EXPECT_FALSE(builder.IsInline());
  EXPECT_EQ(builder.Capacity(), 501) << "a block of 512 units less header room and terminator";
  EXPECT_EQ(builder.Length(), 256);
  EXPECT_EQ(builder.Units()[255], 'b');

  // Capacity 0 is allowed, and the first append then allocates a block at once.
  UTF16Builder empty(0);
  EXPECT_EQ(empty.Capacity(), 0);
  empty.AppendChar('x');
  EXPECT_EQ(empty.Capacity(), 245);

  // The constructor argument is a minimum and leaves the length at 0: 1266 / 256 is 4, so the
  // capacity is 4 * 256 - 11 = 1013.
  UTF16Builder reserved(1000);
  EXPECT_EQ(reserved.Capacity(), (1000 + 266) / 256 * 256 - 11);
  EXPECT_EQ(reserved.Length(), 0);
}

TEST_F(BuilderTest, CreateStringTakesTheHeapBlock) {
  UTF16BuilderT<16> builder;
  for (int i = 0; i < 40; ++i) builder.AppendChar(static_cast<uint16_t>('a' + i % 26));
  ASSERT_FALSE(builder.IsInline());
  // After the call the builder is back on its inline storage with length 0. It can be filled again
  // without touching the string it gave out.
  base::KTRef<IKTString> string = builder.CreateString(builder.Length());
  EXPECT_EQ(string->Length(), 40);
  EXPECT_EQ(string->Get(39), 'a' + 39 % 26);
  // Index 40 is one past the last unit, so this reads the terminator, which Length() does not
  // count.
  EXPECT_EQ(string->CharactersPtrNoCopy()[40], 0);
  EXPECT_EQ(Text(string->ClassName()), "ktfoundation::data::UTF16String");
  EXPECT_TRUE(builder.IsInline());
  EXPECT_EQ(builder.Length(), 0);
  builder.AppendChar('z');
  EXPECT_EQ(Units(builder.ToString(1)), u"z");
}

// KTRange takes a location and a length, not an end: KTRange(1, 2) on "hello!" covers "el". The
// steps build on each other, so a changed step shifts the expected text of those after it.
TEST_F(BuilderTest, InsertDeleteReplace) {
  UTF16BuilderT<8> builder;
  builder.Append(U(u"hello"));
  builder.Insert(5, Str("!"), KTRange(0, 1));
  builder.Insert(0, U(u">>"), 2);
  EXPECT_EQ(BuilderUnits(builder), u">>hello!");
  // The text is 8 units long here. Position 8, the end, would still be accepted and 9 is the first
  // one beyond it.
  EXPECT_THROW(builder.Insert(9, U(u"x"), 1), base::KTOutOfRange);
  EXPECT_THROW(builder.Insert(-1, U(u"x"), 1), base::KTOutOfRange);
  // The range is checked against the source string too: 1 + 2 = 3 passes the end of "ab".
  EXPECT_THROW(builder.Insert(0, Str("ab"), KTRange(1, 2)), base::KTOutOfRange);
  EXPECT_EQ(BuilderUnits(builder), u">>hello!") << "a failed insert changes nothing";
  builder.Delete(KTRange(0, 2));
  EXPECT_EQ(BuilderUnits(builder), u"hello!");
  EXPECT_THROW(builder.Delete(KTRange(4, 3)), base::KTOutOfRange);
  builder.Replace(KTRange(1, 2), Str("EEEEE"));
  EXPECT_EQ(BuilderUnits(builder), u"hEEEEElo!");
  // An empty replacement turns Replace into a deletion, and the tail "lo!" moves down.
  builder.Replace(KTRange(1, 5), IKTString::String());
  EXPECT_EQ(BuilderUnits(builder), u"hlo!");
  builder.Replace(KTRange(0, 4), KTSTR("literal"));
  EXPECT_EQ(BuilderUnits(builder), u"literal");
  EXPECT_THROW(builder.Replace(KTRange(0, 1), nullptr), base::KTNullPtr);
  builder.SetLength(3);
  EXPECT_EQ(BuilderUnits(builder), u"lit");
  EXPECT_THROW(builder.SetLength(-1), base::KTIllegalArgument);
}

TEST_F(BuilderTest, TrimAndCaseUseFixedTables) {
  UTF16BuilderT<32> builder;
  // The no-break space U+00A0 stands right after the ASCII blanks, so trimming has to stop at it.
  // U+00E9 has an uppercase form in Unicode, yet it must come through both case changes as it is.
  builder.Append(U(u" \t\n\v\f\r\u00a0A\u00e9z \r\n"));
  builder.TrimWhitespace();
  EXPECT_EQ(BuilderUnits(builder), u"\u00a0A\u00e9z") << "only the six ASCII white-space units";
  builder.ToUppercase();
  EXPECT_EQ(BuilderUnits(builder), u"\u00a0A\u00e9Z");
  builder.ToLowercase();
  EXPECT_EQ(BuilderUnits(builder), u"\u00a0a\u00e9z");
  UTF16BuilderT<8> blanks;
  blanks.Append(U(u"   "));
  blanks.TrimWhitespace();
  EXPECT_EQ(blanks.Length(), 0);
}

TEST_F(BuilderTest, AppendingBytes) {
  UTF16BuilderT<8> builder;
  // The lone E9 is followed by a space, which cannot continue a sequence, so it becomes U+00E9 by
  // its own value. The length is given in bytes, 12, not in characters.
  builder.AppendAscii("caf\xC3\xA9 \xE9 \xF0\x9F\x98\x80", 12);
  EXPECT_EQ(BuilderUnits(builder), u"caf\u00e9 \u00e9 \U0001F600")
      << "UTF-8 sequences decode, other high bytes stand for themselves";
  UTF16BuilderT<8> decoded;
  // The text holds zero bytes, so the explicit length 4 is needed; a search for a terminator would
  // end at once.
  decoded.Append("\x00h\x00i", 4, IKTEncoding::UTF16BE());
  EXPECT_EQ(BuilderUnits(decoded), u"hi");
  try {
    // E2 82 is the start of a three-byte character. The two letters before it are decoded and stay
    // in the builder although the call throws.
    decoded.Append("ab\xE2\x82", 4, IKTEncoding::UTF8());
    ADD_FAILURE() << "an incomplete sequence is not consumed";
  } catch (const base::KTIllegalArgument& e) {
    EXPECT_EQ(Text(e.What()), "decode failed");
  }
  EXPECT_EQ(BuilderUnits(decoded), u"hiab") << "the length grew by the units produced";
  EXPECT_THROW(decoded.Append("x", 1, nullptr), base::KTNullPtr);
  EXPECT_THROW(decoded.AppendAscii(nullptr, 2), base::KTNullPtr);
}

TEST_F(BuilderTest, Utf8Builder) {
  UTF8BuilderT<1023> line;
  line.AppendAscii("ab", 2);
  // The length counts UTF-16 units: one for U+00E9 and two for the surrogate pair, which come out
  // as 2 + 4 bytes.
  line.Append(U(u"\u00e9\U0001F600"), 3);
  line.Append(Str("xyz"), KTRange(1, 2));
  line.Append("\xE9", 1, IKTEncoding::ISO_Latin_1());
  line.Append("\xC3\xA9", 2, IKTEncoding::UTF8());
  EXPECT_EQ(std::string(line.CString()), "ab\xC3\xA9\xF0\x9F\x98\x80yz\xC3\xA9\xC3\xA9");
  EXPECT_TRUE(line.IsInline());
  // 14 bytes are in the builder by now, so the filler has 1009. That fills the inline storage to
  // the last byte, and the next one must move to the heap.
  const std::string filler(1023 - line.Length(), '.');
  line.AppendAscii(filler.data(), filler.size());
  EXPECT_TRUE(line.IsInline());
  line.AppendAscii("!", 1);
  EXPECT_FALSE(line.IsInline());
  EXPECT_EQ(line.Capacity(), 1535);
  EXPECT_EQ(line.CString()[1023], '!');
}

class MutableStringTest : public PoolTest {};

TEST_F(MutableStringTest, NumbersAndAppends) {
  IKTMutableString* text = IKTMutableString::String(0);
  // The append calls return the mutable string, which is what lets them be chained.
  text->AppendInt(-5)->AppendChar(' ')->AppendLong(int64_t{1} << 40)->AppendChar(' ');
  text->AppendDouble(0.5)->Append(U(u" u"))->Append(Str("[s]"), KTRange(1, 1));
  text->Append("\xC3\xA9", IKTEncoding::UTF8())->AppendFormat(" %d%%", 7);
  EXPECT_EQ(Units(text), u"-5 1099511627776 0.500000 us\u00e9 7%");
  EXPECT_THROW(IKTMutableString::Create(-1), base::KTIllegalArgument);
  try {
    // EXPECT_THROW checks only the type, so a second call catches the exception to read its
    // message. A missing throw has been reported by the check above.
    IKTMutableString::Create(-1);
  } catch (const base::KTIllegalArgument& e) {
    EXPECT_EQ(Text(e.What()), "size < 0");
  }
  // The size passed to Create reserves room and does not become the length.
  EXPECT_EQ(IKTMutableString::Create(300)->Length(), 0);
}

TEST_F(MutableStringTest, TrimAndFindAndReplace) {
  IKTMutableString* text = IKTMutableString::String(0)->Append(Str("xxabcxx"));
  text->Trim(Str("x"));
  EXPECT_EQ(Text(text), "abc");
  text->Trim(IKTString::String());
  EXPECT_EQ(Text(text), "abc");
  IKTMutableString* blanks = IKTMutableString::String(0)->Append(Str("   "));
  EXPECT_EQ(blanks->TrimWhitespace()->Length(), 0);

  IKTMutableString* as = IKTMutableString::String(0)->Append(Str("aaa"));
  // Replaced text is not searched again; otherwise each "aa" put in would supply new matches.
  // Three matches turn 3 units into 6, which the later search for "aa" takes as three pairs
  // without overlap.
  EXPECT_EQ(as->FindAndReplace(Str("a"), Str("aa")), 3);
  EXPECT_EQ(Text(as), "aaaaaa");
  // An empty search string matches nothing, rather than matching between all units.
  EXPECT_EQ(as->FindAndReplace(IKTString::String(), Str("b")), 0);
  EXPECT_EQ(as->FindAndReplace(Str("aa"), IKTString::String()), 3);
  EXPECT_EQ(as->Length(), 0);
  EXPECT_THROW(as->FindAndReplace(nullptr, Str("b")), base::KTNullPtr);

  IKTMutableString* twice = IKTMutableString::String(0)->Append(Str("ab"));
  twice->Trim(twice);
  EXPECT_EQ(twice->Length(), 0) << "trimming by itself removes itself once";
}

TEST_F(MutableStringTest, UsingItselfAsArgument) {
  IKTMutableString* text = IKTMutableString::String(0)->Append(Str("ab"));
  // Nine doublings make 2 * 512 = 1024 units. The source is the buffer being grown, so the append
  // must still read the old contents when the storage moves.
  for (int i = 0; i < 9; ++i) text->Append(text);  // grows onto the heap on the way
  EXPECT_EQ(text->Length(), 1024);
  EXPECT_EQ(text->Get(1023), 'b');
  IKTMutableString* small = IKTMutableString::String(0)->Append(Str("xy"));
  // The inserted text is the value before the call: "x" + "xy" + "y". Opening the gap in place
  // must not alter what is copied into it.
  small->Insert(1, small);
  EXPECT_EQ(Text(small), "xxyy");
  // The first "x" of "xxyy" gives way to the whole old text, so "xxyy" + "xyy" results.
  small->Replace(KTRange(0, 1), small);
  EXPECT_EQ(Text(small), "xxyyxyy");
  small->ReplaceAll(small);
  EXPECT_EQ(Text(small), "xxyyxyy");
}

TEST_F(MutableStringTest, ImmutableForms) {
  IKTMutableString* text = IKTMutableString::String(0)->Append(Str("snap"));
  base::KTRef<IKTString> copy = text->Copy();
  IKTString* frozen = text->ToImmutable();
  EXPECT_EQ(Text(frozen), "snap");
  EXPECT_EQ(text->Length(), 0) << "the mutable string is left empty";
  EXPECT_EQ(Text(copy.Get()), "snap");
  EXPECT_TRUE(frozen->Equals(copy.Get()));
  // Writing to the emptied string must not reach the units that the frozen one now holds.
  text->Append(Str("again"));
  EXPECT_EQ(Text(frozen), "snap");
  // The length is 5, so index 5 holds the terminator. It can be read through the pointer, while
  // Get(5) treats it as out of range and Insert takes 5 as the end position.
  EXPECT_EQ(text->CharactersPtr()[5], 0);
  EXPECT_THROW(text->Get(5), base::KTOutOfRange);
  EXPECT_THROW(text->Insert(6, Str("x")), base::KTOutOfRange);
  text->Insert(5, Str("!"));
  EXPECT_EQ(Text(text), "again!");
  text->Clear();
  EXPECT_EQ(text->Length(), 0);
}

}  // namespace
}  // namespace ktfoundation
