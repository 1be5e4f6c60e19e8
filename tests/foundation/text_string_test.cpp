// Strings: forms, factories, conversion, hash and equality.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/base/IKTAllocator.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTMalloc.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/data/UTF16Base.h"
#include "foundation/data/UTF16String.h"
#include "foundation/impl/KTASCIIWrapper.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using base::KTRef;
using data::IKTMutableString;
using data::IKTString;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using testing_support::U;
using testing_support::Units;
using util::IKTEncoding;
using util::KTRange;

class StringTest : public PoolTest {};

// The three forms that hold "abc", plus the 8-bit wrapper.
struct Forms {
  IKTString* literal = KTSTR("abc");
  IKTString* utf16 = IKTString::String(U(u"abc"));
  // Append returns the mutable string itself, which lets the member be filled in its initializer.
  IKTMutableString* mutable_text = IKTMutableString::String(0)->Append(U(u"abc"));
};

TEST_F(StringTest, HeaderIsTwentyBytesAndUnitsFollowIt) {
  IKTString* string = IKTString::String(U(u"xyz"));
  const uint16_t* units = string->CharactersPtrNoCopy();
  // The units begin 20 bytes into the string's own memory, so a change to the size of the header
  // shows up here.
  EXPECT_EQ(reinterpret_cast<const char*>(units) - reinterpret_cast<const char*>(string), 20);
  EXPECT_EQ(units[3], 0) << "NUL-terminated";
  EXPECT_EQ(Text(string->ClassName()), "ktfoundation::data::UTF16String");
}

TEST_F(StringTest, HashRule) {
  EXPECT_EQ(IKTString::String()->Hash(), 0u);
  EXPECT_EQ(Str("a")->Hash(), 1062u);
  // Units 8 of two 17-unit strings are not hashed.
  IKTString* a = Str("abcdefghXjklmnopq");
  // The two texts differ only at index 8, which the hash skips. Equal hashes therefore do not
  // prove equal strings, and Equals has to compare the units.
  IKTString* b = Str("abcdefghYjklmnopq");
  EXPECT_EQ(a->Hash(), b->Hash());
  EXPECT_FALSE(a->Equals(b));
  Forms forms;
  // Strings that are equal must hash alike whatever their form, or a hashed lookup with one form
  // would miss an entry stored with another.
  EXPECT_EQ(forms.literal->Hash(), forms.utf16->Hash());
  EXPECT_EQ(forms.mutable_text->Hash(), forms.utf16->Hash());
  // Beyond sixteen units only some take part, so the literal and the UTF-16 copy must also pick
  // the same positions.
  IKTString* long_literal = KTSTR("a literal longer than sixteen units");
  EXPECT_EQ(long_literal->Hash(), IKTString::String(long_literal)->Hash());
}

TEST_F(StringTest, EqualityAcrossForms) {
  Forms forms;
  IKTString* all[] = {forms.literal, forms.utf16, forms.mutable_text};
  // All nine ordered pairs are tried, because x->Equals(y) and y->Equals(x) may run different code
  // when the forms differ.
  for (IKTString* x : all) {
    for (IKTString* y : all)
      EXPECT_TRUE(x->Equals(y)) << Text(x->ClassName()) << " " << Text(y->ClassName());
  }
  EXPECT_FALSE(forms.utf16->Equals(Str("abd")));
  EXPECT_FALSE(forms.utf16->Equals(Str("ab")));
  EXPECT_FALSE(forms.utf16->Equals(nullptr));
  // An object that is not a string compares unequal; it does not throw.
  EXPECT_FALSE(forms.utf16->Equals(IKTEncoding::UTF8()));
  EXPECT_FALSE(forms.literal->Equals(KTSTR("abd")));
}

TEST_F(StringTest, Factories) {
  EXPECT_EQ(Units(IKTString::String(U(u"h\u00e9llo"))), u"h\u00e9llo");
  EXPECT_EQ(Units(IKTString::String(U(u"hello"), 2)), u"he");
  // Null units are accepted with length 0, while the same null with length 3 throws below.
  EXPECT_EQ(Units(IKTString::String(nullptr, static_cast<size_t>(0))), u"");
  EXPECT_EQ(Units(IKTString::String(Str("copy"))), u"copy");
  EXPECT_EQ(Units(IKTString::UTF8String("caf\xC3\xA9")), u"caf\u00e9");
  // The length counts bytes of input, not characters; three bytes end just before the accented
  // letter.
  EXPECT_EQ(Units(IKTString::UTF8String("caf\xC3\xA9", 3)), u"caf");
  EXPECT_EQ(Units(IKTString::String("\xE9t\xE9", IKTEncoding::ISO_Latin_1())), u"\u00e9t\u00e9");
  // The text starts with a zero byte, so its length has to be given. The pairs 00 41 and 20 AC are
  // read as the units U+0041 and U+20AC.
  EXPECT_EQ(Units(IKTString::String("\x00\x41\x20\xAC", 4, IKTEncoding::UTF16BE())), u"A\u20ac");
  EXPECT_EQ(Units(IKTString::Format("%d-%s", 4, "x")), u"4-x");
  EXPECT_EQ(IKTString::String(), KTSTR(""));

  // Create hands over one reference, which KTRef holds and gives back at the end of the test.
  KTRef<IKTString> owned = IKTString::Create(U(u"mine"));
  EXPECT_EQ(owned->RetainCount(), 1);
  EXPECT_EQ(IKTString::CreateWithFormat("%s", "x")->RetainCount(), 1);

  EXPECT_THROW(IKTString::String(static_cast<const uint16_t*>(nullptr)), base::KTNullPtr);
  EXPECT_THROW(IKTString::String(static_cast<const uint16_t*>(nullptr), 3), base::KTNullPtr);
  // Converted to size_t, -1 is the largest value there is; it is refused as an illegal argument
  // before x is read that far.
  EXPECT_THROW(IKTString::String(U(u"x"), static_cast<size_t>(-1)), base::KTIllegalArgument);
  EXPECT_THROW(IKTString::UTF8String(nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTString::String("x", nullptr), base::KTNullPtr);
  try {
    // E2 82 are the first two of the three bytes of the euro sign. A sequence cut off by the end
    // of the input throws, whereas the malformed bytes C0 AF further down each become U+FFFD and
    // decoding goes on.
    IKTString::UTF8String("ab\xE2\x82");
    ADD_FAILURE() << "an incomplete sequence at the end is not decoded";
  } catch (const base::KTIllegalArgument& e) {
    EXPECT_EQ(Text(e.What()), "decode failed");
  }
  EXPECT_EQ(Units(IKTString::UTF8String("\xC0\xAF\"")), u"\ufffd\ufffd\"");
}

TEST_F(StringTest, WrapperHandsItsUnitsToTheAllocator) {
  base::IKTAllocator* heap = base::IKTAllocator::Malloc();
  // The memory comes from the same allocator that is passed to Wrap, since the string returns the
  // units through it.
  uint16_t* units = static_cast<uint16_t*>(heap->Allocate(4 * sizeof(uint16_t)));
  units[0] = 'w';
  units[1] = 'r';
  units[2] = 'p';
  IKTString* wrapped = IKTString::Wrap(units, heap);
  EXPECT_EQ(wrapped->CharactersPtrNoCopy(), units);
  EXPECT_EQ(Text(wrapped), "wrp");
  EXPECT_EQ(wrapped->Copy().Get(), wrapped);
  // These calls must throw without taking over or freeing the units, which still belong to
  // wrapped.
  EXPECT_THROW(IKTString::Wrap(units, nullptr), base::KTNullPtr);
  EXPECT_THROW(IKTString::Wrap(nullptr, heap), base::KTNullPtr);
  // The sanitizers check that the units are freed with the string.
}

TEST_F(StringTest, CopyOfEachForm) {
  Forms forms;
  EXPECT_EQ(forms.literal->Copy().Get(), forms.literal);
  KTRef<IKTString> utf16 = forms.utf16->Copy();
  EXPECT_EQ(utf16.Get(), forms.utf16);
  // Copying an immutable string only adds a reference: one was there before and the KTRef holds
  // the second.
  EXPECT_EQ(forms.utf16->RetainCount(), 2);
  KTRef<IKTString> snapshot = forms.mutable_text->Copy();
  EXPECT_NE(snapshot.Get(), forms.mutable_text);
  EXPECT_EQ(Text(snapshot->ClassName()), "ktfoundation::data::UTF16String");
  // The wrapper lives on the stack and only refers to its text, so its Copy is a UTF-16 string of
  // its own instead of the wrapper itself.
  impl::KTASCIIWrapper wrapper("abc");
  KTRef<IKTString> copied = wrapper.Copy();
  EXPECT_EQ(Text(copied->ClassName()), "ktfoundation::data::UTF16String");
  EXPECT_TRUE(copied->Equals(&wrapper));
}

TEST_F(StringTest, UnitAccess) {
  Forms forms;
  for (IKTString* s : {forms.literal, forms.utf16, static_cast<IKTString*>(forms.mutable_text)}) {
    EXPECT_EQ(s->Get(2), 'c');
    EXPECT_THROW(s->Get(3), base::KTOutOfRange);
    EXPECT_THROW(s->Get(-1), base::KTOutOfRange);
    uint16_t two[2];
    // KTRange takes a location and a length, so (1, 2) reads units 1 and 2. The range (2, 2) below
    // would end at 4, past the three units, and throws.
    s->Get(two, KTRange(1, 2));
    EXPECT_EQ(two[0], 'b');
    EXPECT_EQ(two[1], 'c');
    EXPECT_THROW(s->Get(two, KTRange(2, 2)), base::KTOutOfRange);
    EXPECT_THROW(s->Get(nullptr, KTRange(0, 1)), base::KTNullPtr);
  }
  // CharactersPtr has to supply units even for a form that holds none, and ends them with a NUL
  // that the u16string constructor relies on. CharactersPtrNoCopy returns null for the same
  // literal.
  const uint16_t* copy = forms.literal->CharactersPtr();
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(copy)), u"abc");
  EXPECT_EQ(forms.literal->CharactersPtrNoCopy(), nullptr);
}

TEST_F(StringTest, GetBytesAndCStrings) {
  IKTString* hello = Str("hello");
  char small[4];
  // False means that not everything fitted. The buffer is filled all the same, with three letters
  // and the NUL in its four bytes.
  EXPECT_FALSE(hello->GetCString(small, sizeof(small), IKTEncoding::UTF8()));
  EXPECT_STREQ(small, "hel");
  char enough[8];
  EXPECT_TRUE(hello->GetCString(enough, sizeof(enough), IKTEncoding::ASCII()));
  EXPECT_STREQ(enough, "hello");

  IKTString* accented = IKTString::String(U(u"a\u00e9\u20ac"));
  EXPECT_FALSE(accented->GetCString(enough, sizeof(enough), IKTEncoding::ASCII()));
  EXPECT_STREQ(enough, "a") << "ASCII stops at the first unit it cannot represent";
  EXPECT_STREQ(accented->UTF8String(), "a\xC3\xA9\xE2\x82\xAC");
  // Latin-1 has the accented letter but not the euro sign. CString returns no partial text and
  // throws, where GetCString reports false.
  EXPECT_THROW(accented->CString(IKTEncoding::ISO_Latin_1()), base::KTException);
  EXPECT_THROW(accented->CString(nullptr), base::KTNullPtr);

  size_t used = 0;
  // A null buffer of size 0 only measures. The two units from index 1 need 2 + 3 = 5 bytes; the
  // return value counts the units converted and used counts the bytes.
  EXPECT_EQ(accented->GetBytes(KTRange(1, 2), IKTEncoding::UTF8(), 0, nullptr, 0, used), 2u);
  EXPECT_EQ(used, 5u);
  unsigned char out[3];
  // The first two units take 1 + 2 = 3 bytes and fill the buffer. Characters are written whole or
  // not at all, so nothing of the third appears.
  EXPECT_EQ(accented->GetBytes(KTRange(0, 3), IKTEncoding::UTF8(), 0, out, 3, used), 2u);
  EXPECT_EQ(used, 3u) << "the euro sign does not fit";
  EXPECT_THROW(accented->GetBytes(KTRange(2, 2), IKTEncoding::UTF8(), 0, out, 3, used),
               base::KTOutOfRange);
  EXPECT_THROW(accented->GetBytes(KTRange(0, 1), IKTEncoding::UTF8(), 0, nullptr, 3, used),
               base::KTNullPtr);
}

TEST_F(StringTest, Utf16CStringEndsWithAWholeUnit) {
  IKTString* ab = Str("AB");
  const char* le = ab->CString(IKTEncoding::UTF16LE());
  // Four bytes of text and two zero bytes. A single zero byte would not end 16-bit text.
  EXPECT_EQ(memcmp(le, "A\0B\0\0\0", 6), 0);
  const char* be = ab->CString(IKTEncoding::UTF16BE());
  EXPECT_EQ(memcmp(be, "\0A\0B\0\0", 6), 0);
  // Reading the bytes as char16_t gives "AB" only where the machine itself is little-endian.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(le)), u"AB");
}

TEST_F(StringTest, AsciiWrapperFastPaths) {
  static const char kText[] = "plain text";
  impl::KTASCIIWrapper wrapper(kText);
  EXPECT_EQ(wrapper.UTF8String(), kText);
  // ASCII text has the same bytes in Latin-1 and UTF-8, so the wrapper can return its own pointer
  // for both.
  EXPECT_EQ(wrapper.CString(IKTEncoding::ISO_Latin_1()), kText);
  EXPECT_STREQ(wrapper.CString(IKTEncoding::UTF16BE()), "") << "big-endian text starts with 0";
  size_t used = 0;
  unsigned char out[5];
  // The range covers "text", but the buffer takes three bytes, so three units are converted and
  // the last is left for another call.
  EXPECT_EQ(wrapper.GetBytes(KTRange(6, 4), IKTEncoding::UTF8(), 0, out, 3, used), 3u);
  EXPECT_EQ(memcmp(out, "tex", 3), 0);
  EXPECT_EQ(wrapper.GetBytes(KTRange(6, 4), IKTEncoding::UTF8(), 0, nullptr, 0, used), 4u);
  EXPECT_EQ(used, 4u);
  // A string too long for one 64-unit window, converted through the default path.
  std::string longer(150, 'x');
  longer[149] = 'y';
  impl::KTASCIIWrapper wide(longer.c_str());
  // The 150 units need three windows, of 64, 64 and 22. The last unit, index 149, is at bytes 298
  // and 299 with the high byte first, so a mistake where windows join would shift it.
  const char* be = wide.CString(IKTEncoding::UTF16BE());
  EXPECT_EQ(be[298], 0);
  EXPECT_EQ(be[299], 'y');
}

}  // namespace
}  // namespace ktfoundation
