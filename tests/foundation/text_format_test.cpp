// The format language.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF8Builder.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTString;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using testing_support::U;
using testing_support::Units;

class FormatTest : public PoolTest {};

TEST_F(FormatTest, Conversions) {
  // Each row holds a callable, since the rows pass different numbers and types of arguments to a
  // variadic function. The string is made only when the loop reaches the row.
  struct Case {
    const char* name;
    std::function<IKTString*()> format;
    std::u16string expected;
  };
  // Integer arguments are cut to the size the length modifier names: 300 becomes 44 (300 - 256)
  // under %hhd, 70000 becomes 4464 (70000 - 65536) under %hu, and %c turns 321 into 65, an 'A'.
  // Width is not applied everywhere: "(null)" stays six characters under %10s, and %10@ leaves
  // "ab" unpadded. A negative NaN prints without its sign. The last row is the longest spec
  // accepted, fourteen characters with the percent sign and the letter counted.
  const Case cases[] = {
      {"percent", [] { return IKTString::Format("a%%b%d", 1); }, u"a%b1"},
      {"lone percent at the end", [] { return IKTString::Format("100%"); }, u"100%"},
      {"literal 0 argument", [] { return IKTString::Format("%d", 0); }, u"0"},
      {"width", [] { return IKTString::Format("%5s", "ab"); }, u"   ab"},
      {"left aligned", [] { return IKTString::Format("%-5s|", "ab"); }, u"ab   |"},
      {"precision", [] { return IKTString::Format("%.1s", "ab"); }, u"a"},
      {"wider than 16", [] { return IKTString::Format("%20s", "x"); },
       std::u16string(19, u' ') + u"x"},
      {"null text", [] { return IKTString::Format("%10s", static_cast<const char*>(nullptr)); },
       u"(null)"},
      {"utf-8 text", [] { return IKTString::Format("[%s]", "caf\xC3\xA9"); }, u"[caf\u00e9]"},
      {"units", [] { return IKTString::Format("%-4S|%.2S", U(u"\u00e9t"), U(u"abc")); },
       u"\u00e9t  |ab"},
      {"null units", [] { return IKTString::Format("%S", static_cast<const uint16_t*>(nullptr)); },
       u"(null)"},
      {"object", [] { return IKTString::Format("%10@", Str("ab")); }, u"ab"},
      {"null object", [] { return IKTString::Format("%@", static_cast<IKTType*>(nullptr)); },
       u"(null)"},
      {"class name", [] { return IKTString::Format("%&", Str("ab")); },
       u"ktfoundation::data::UTF16String"},
      {"null class", [] { return IKTString::Format("%&", static_cast<void*>(nullptr)); },
       u"(null)"},
      {"null pointer", [] { return IKTString::Format("%p", static_cast<void*>(nullptr)); },
       u"(null)"},
      {"pointer", [] { return IKTString::Format("%p", reinterpret_cast<void*>(0x1234)); },
       u"0x1234"},
      {"pointer with #", [] { return IKTString::Format("%#p", reinterpret_cast<void*>(0xab)); },
       u"0xab"},
      {"zero fill", [] { return IKTString::Format("%05d", 42); }, u"00042"},
      {"hex", [] { return IKTString::Format("%x %X %o", 255, 255, 8); }, u"ff FF 10"},
      {"signs", [] { return IKTString::Format("%+d % d", 5, 5); }, u"+5  5"},
      {"long long", [] { return IKTString::Format("%lld %lld", -1LL, 1LL << 32); },
       u"-1 4294967296"},
      {"long", [] { return IKTString::Format("%ld", -(int64_t{1} << 40)); }, u"-1099511627776"},
      {"unsigned", [] { return IKTString::Format("%u %llu", -1, ~0ULL); },
       u"4294967295 18446744073709551615"},
      {"short", [] { return IKTString::Format("%hhd %hu", 300, 70000); }, u"44 4464"},
      {"char", [] { return IKTString::Format("%c%5c", 321, 'b'); }, u"Ab"},
      {"wide char", [] { return IKTString::Format("%C", 937); }, u"\u03a9"},
      {"fixed", [] { return IKTString::Format("%.2f %f", 3.14159, 0.5); }, u"3.14 0.500000"},
      {"exponent", [] { return IKTString::Format("%e %G", 12345.0, 0.0001); },
       u"1.234500e+04 0.0001"},
      {"nan", [] { return IKTString::Format("%f %f %E", NAN, -NAN, -NAN); }, u"nan nan NAN"},
      {"infinity", [] { return IKTString::Format("%f %f", INFINITY, -INFINITY); }, u"inf -inf"},
      {"fourteen characters", [] { return IKTString::Format("%------------d", 1); }, u"1"},
  };
  // Compared as UTF-16 units, so non-ASCII results are checked exactly; the row's name tells which
  // one failed.
  for (const Case& c : cases) EXPECT_EQ(Units(c.format()), c.expected) << c.name;
}

TEST_F(FormatTest, ParseErrors) {
  struct Case {
    const char* format;
    const char* message;
  };
  // A spec that ends before its conversion letter, such as "%5" or "%-", is an error, although a
  // lone "%" at the end of a format is printed as it is. The rows of dashes and the long digit row
  // exceed the fourteen characters a spec may have.
  const Case cases[] = {
      {"ab%*d", "'*' not supported as field width"},
      {"%.*d", "'*' not supported as field precision"},
      {"%q", "Invalid format spec"},
      {"%5", "Invalid format spec"},
      {"%-", "Invalid format spec"},
      {"%lf%Lf", "Invalid format spec"},
      {"%n", "Invalid format spec"},
      {"%-------------d", "Invalid format spec"},
      {"%--------------d", "Invalid format spec"},
      {"%123456789012345d", "Invalid format spec"},
  };
  for (const Case& c : cases) {
    // Each row needs a fresh string, because whatever was written before the error stays in it.
    data::IKTMutableString* out = data::IKTMutableString::String(0);
    try {
      // All rows receive the same two doubles. Only "%lf%Lf" gets as far as using one, as the
      // other formats fail at their first spec.
      out->AppendFormat(c.format, 1.0, 2.0);
      // The other checks sit in the catch block, so without this line a format that is accepted by
      // mistake would pass unnoticed.
      ADD_FAILURE() << c.format;
    } catch (const base::KTIllegalArgument& e) {
      EXPECT_EQ(Text(e.What()), c.message) << c.format;
    }
    // Text is written while the format is being parsed, not after it has been checked as a whole,
    // so "ab" is already there when the spec is refused.
    if (std::string(c.format) == "ab%*d") {
      EXPECT_EQ(Text(out), "ab") << "text before stays";
    }
    // The first conversion is finished, with the default six decimals, before %Lf raises the
    // error.
    if (std::string(c.format) == "%lf%Lf") {
      EXPECT_EQ(Text(out), "1.000000");
    }
  }
  // A null format raises KTNullPtr, a different type from the KTIllegalArgument of a malformed
  // one, so the two need separate handlers.
  EXPECT_THROW(IKTString::Format(static_cast<const char*>(nullptr)), base::KTNullPtr);
}

// Texts show as characters, so width and precision count characters: a well-formed UTF-8
// sequence or a surrogate pair is one, any other byte or unit one of its own.
TEST_F(FormatTest, WidthAndPrecisionCountCharactersAndNeverSplitOne) {
  struct Case {
    const char* name;
    std::function<void(impl::UTF8Builder&)> write;
    const char* expected;
  };
  // In the first row precision 1 keeps two bytes, the whole of C3 A9. For width, "\xC3\xA9t" is
  // three bytes but two characters, so %4s adds two spaces and not one. In "\xFF\xC3x" the C3 is
  // followed by no continuation byte, so FF and C3 count one each and use up precision 2 before
  // the x.
  const Case cases[] = {
      {"precision 1 of a two-byte character",
       [](impl::UTF8Builder& out) { out.AppendFormat("[%.1s]", "\xC3\xA9t\xC3\xA9"); },
       "[\xC3\xA9]"},
      {"precision 2 past a three-byte character",
       [](impl::UTF8Builder& out) {
         // The text is split before the "b" because b is a hex digit: written in one piece, the
         // escape \xAC would run on and take it in.
         out.AppendFormat("[%.2s]",
                          "a\xE2\x82\xAC"
                          "b");
       },
       "[a\xE2\x82\xAC]"},
      {"a four-byte character",
       [](impl::UTF8Builder& out) { out.AppendFormat("[%.1s]", "\xF0\x9F\x98\x80x"); },
       "[\xF0\x9F\x98\x80]"},
      {"width in characters",
       [](impl::UTF8Builder& out) { out.AppendFormat("[%4s][%-4s]", "\xC3\xA9t", "\xC3\xA9t"); },
       "[  \xC3\xA9t][\xC3\xA9t  ]"},
      {"bytes that are no character count one each",
       [](impl::UTF8Builder& out) { out.AppendFormat("[%.2s][%3s]", "\xFF\xC3x", "\xC3"); },
       "[\xFF\xC3][  \xC3]"},
      {"a cut-off sequence counts byte by byte",
       [](impl::UTF8Builder& out) { out.AppendFormat("[%.1s]", "\xE2\x82"); }, "[\xE2]"},
      {"a surrogate pair is one unit of width and precision",
       [](impl::UTF8Builder& out) {
         out.AppendFormat("[%.1S][%3S]", U(u"\U0001F600a"), U(u"\U0001F600"));
       },
       "[\xF0\x9F\x98\x80][  \xF0\x9F\x98\x80]"},
  };
  for (const Case& c : cases) {
    impl::UTF8BuilderT<64> out;
    c.write(out);
    // Built from Bytes and Length, so the comparison covers exactly what was written and does not
    // depend on a terminating NUL.
    EXPECT_EQ(std::string(out.Bytes(), static_cast<size_t>(out.Length())), c.expected) << c.name;
  }
  // The same through a UTF-16 builder, where the sequences become characters.
  EXPECT_EQ(Units(IKTString::Format("[%3.1s]", "\xC3\xA9t")), u"[  \u00e9]");
}

// What the C library refuses to convert (a width or precision beyond what it counts) is a format
// error, not a conversion that vanishes.
TEST_F(FormatTest, AConversionTheSystemRefusesIsAFormatError) {
  // 2147483648 is one more than the largest 32-bit int. The four specs are at most thirteen
  // characters long, within the limit on length, so it is the value of the number that gets them
  // refused.
  for (const char* format :
       {"a%2147483648d", "a%.2147483648u", "a%99999999999f", "a%.3000000000x"}) {
    data::IKTMutableString* out = data::IKTMutableString::String(0);
    try {
      out->AppendFormat(format, 7);
      ADD_FAILURE() << format << " gave " << Text(out);
    } catch (const base::KTIllegalArgument& e) {
      EXPECT_EQ(Text(e.What()), "Invalid format spec") << format;
      // The refused conversion leaves nothing behind, neither padding nor digits; only the text in
      // front of it remains.
      EXPECT_EQ(Text(out), "a") << format;
    }
  }
}

TEST_F(FormatTest, Utf8Appender) {
  impl::UTF8BuilderT<64> line;
  // Four sources end up as UTF-8: bytes that already are, UTF-16 units, a string object, and a
  // character code. The code 0xE9 given to %c comes out as the two bytes C3 A9, not as the raw
  // byte E9.
  line.AppendFormat("%s|%S|%@|%c", "caf\xC3\xA9", U(u"\u00e9"), IKTString::String(U(u"\u20ac")),
                    0xE9);
  EXPECT_EQ(std::string(line.CString()), "caf\xC3\xA9|\xC3\xA9|\xE2\x82\xAC|\xC3\xA9");
}

}  // namespace
}  // namespace ktfoundation
