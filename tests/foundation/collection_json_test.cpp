// The JSON bridge: what each JSON value becomes, what each foundation value is written as, the
// key order, and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "collection_test_support.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/util/JSONParser.h"
#include "foundation/util/KTJson.h"

namespace ktfoundation {
namespace {

using data::IKTBool;
using data::IKTList;
using data::IKTMap;
using data::IKTMutableList;
using data::IKTMutableMap;
using data::IKTNull;
using data::IKTNumber;
using data::IKTString;
using testing_support::MessageOf;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;
using testing_support::U;
using util::KTJson;

class JsonTest : public PoolTest {};

// A text that shows the kind of every value: Int(..), Int64(..), Uint(..), Uint64(..),
// Double(..), "text" (units above 0x7e as \uXXXX), true, false, null, [..], {k:v,..} in
// iteration order, and the class name of anything else.
std::string Shape(IKTType* value) {
  if (IKTNumber* number = dynamic_cast<IKTNumber*>(value)) {
    const char* wide = number->Is64Bit() ? "64" : "";
    if (number->IsFloat())
      return "Double(" + Text(IKTString::Format("%.17g", number->DoubleValue())) + ")";
    if (number->IsUint())
      return "Uint" + std::string(wide) + "(" + std::to_string(number->UlongValue()) + ")";
    return "Int" + std::string(wide) + "(" + std::to_string(number->LongValue()) + ")";
  }
  if (IKTString* string = dynamic_cast<IKTString*>(value)) {
    std::string out = "\"";
    for (char16_t unit : testing_support::Units(string)) {
      if (unit >= 0x20 && unit < 0x7f) {
        out += static_cast<char>(unit);
      } else {
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
        out += escaped;
      }
    }
    return out + "\"";
  }
  if (value == IKTBool::True()) return "true";
  if (value == IKTBool::False()) return "false";
  if (value == IKTNull::Null()) return "null";
  if (IKTMutableList* list = dynamic_cast<IKTMutableList*>(value)) {
    std::string out = "[";
    for (int32_t i = 0; i < list->Count(); ++i) out += (i > 0 ? "," : "") + Shape(list->Get(i));
    return out + "]";
  }
  if (IKTMutableMap* map = dynamic_cast<IKTMutableMap*>(value)) {
    std::string out = "{";
    for (IKTMap::Iterator* it = map->EntryIterator(); it->HasNext();) {
      const IKTMap::Pair pair = it->Next();
      out += (out.size() > 1 ? "," : "") + Text(static_cast<IKTString*>(pair.key)) + ":" +
             Shape(pair.value);
    }
    return out + "}";
  }
  return Text(IKTType::ClassName(value));
}

std::string ParsedShape(const std::string& text) {
  return Shape(KTJson::Parse(IKTString::UTF8String(text.data(), text.size())));
}

template <typename Call>
std::string IllegalArgumentOf(Call call) {
  return testing_support::MessageOf<base::KTIllegalArgument>(call);
}

std::string Nested(int depth, const char* open, const char* close, const char* inner = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST_F(JsonTest, ParsedValuesByKind) {
  struct Case {
    std::string text;
    std::string shape;
  };
  const std::vector<Case> cases = {
      {"[1, 2.5, \"a\", true, null, {}]", "[Int(1),Double(2.5),\"a\",true,null,{}]"},
      {"42", "Int(42)"},
      {" \t\r\n42 \n", "Int(42)"},
      {"false", "false"},
      {"0.0", "Int(0)"},
      {"-0", "Int(0)"},
      {"-0.0", "Int(0)"},
      {"1e2", "Double(100)"},
      {"1E-2", "Double(0.01)"},
      {"2147483647", "Int(2147483647)"},
      {"-2147483648", "Int(-2147483648)"},
      {"2147483648", "Int64(2147483648)"},
      {"-2147483649", "Int64(-2147483649)"},
      {"4294967295", "Int64(4294967295)"},
      {"9223372036854775807", "Int64(9223372036854775807)"},
      {"-9223372036854775808", "Int64(-9223372036854775808)"},
      {"9223372036854775808", "Uint64(9223372036854775808)"},
      {"18446744073709551615", "Uint64(18446744073709551615)"},
      {"18446744073709551616", "Double(1.8446744073709552e+19)"},
      {"-9223372036854775809", "Double(-9.2233720368547758e+18)"},
      {"\"\"", "\"\""},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\"\\/\\u0008\\u000c\\u000a\\u000d\\u0009\""},
      {"\"\\u00e9\\ud83d\\ude00\"", "\"\\u00e9\\ud83d\\ude00\""},
      {"\"\xc3\xa9\"", "\"\\u00e9\""},
      {"\"a\\u0000b\"", "\"a\\u0000b\""},
      // Escaped surrogates that are half of no pair are the units they name.
      {"\"\\ud83d\"", "\"\\ud83d\""},
      {"[\"\\uDE00x\\uD83D\", \"\\ud83d\\u0041\", \"\\ud83d\\ud83d\\ude00\"]",
       "[\"\\ude00x\\ud83d\",\"\\ud83dA\",\"\\ud83d\\ud83d\\ude00\"]"},
      // An escaped reverse solidus before "uD800" is no escape of a surrogate.
      {"[\"\\ud800\",\"\\\\uD800\"]", "[\"\\ud800\",\"\\uD800\"]"},
      {"{\"a\":1,\"a\":2}", "{a:Int(1)}"},
      {"{\"major\":8,\"minor\":0,\"micro\":0}", "{minor:Int(0),micro:Int(0),major:Int(8)}"},
      {"[[[]],{\"k\":[{}]}]", "[[[]],{k:[{}]}]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsedShape(c.text), c.shape) << c.text;
  EXPECT_EQ(KTJson::Parse(Str("0.0")), IKTNumber::Zero());
  EXPECT_EQ(KTJson::Parse(Str("null")), IKTNull::Null());
}

// A member whose value is a list or a map keeps its name while many other names are read inside
// that value, at every depth; then a name that came before is met again.
TEST_F(JsonTest, MemberNamesOutliveTheNamesReadInsideTheirValues) {
  std::string inner;
  for (int i = 0; i < 500; ++i) inner += (i > 0 ? ",\"n" : "\"n") + std::to_string(i) + "\":0";
  const std::string text = "{\"outer\":{\"mid\":[{" + inner + "}],\"m2\":{" + inner +
                           "}},\"outer2\":{" + inner + "},\"mid\":1}";
  IKTMap* map = static_cast<IKTMap*>(KTJson::Parse(Str(text.c_str())));
  ASSERT_EQ(map->Count(), 3);
  IKTMap* outer = static_cast<IKTMap*>(map->Get(Str("outer")));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(static_cast<IKTMap*>(static_cast<IKTList*>(outer->Get(Str("mid")))->Get(0))->Count(),
            500);
  EXPECT_EQ(static_cast<IKTMap*>(outer->Get(Str("m2")))->Count(), 500);
  EXPECT_EQ(static_cast<IKTMap*>(map->Get(Str("outer2")))->Count(), 500);
  EXPECT_TRUE(map->Get(Str("mid"))->Equals(IKTNumber::Int(1)));
}

TEST_F(JsonTest, ParseErrors) {
  EXPECT_EQ(IllegalArgumentOf([] { KTJson::Parse(nullptr); }), "Empty JSON string");
  using namespace std::string_literals;
  // The last ones hold NUL characters, which end neither the text nor the error; a byte-order
  // mark is no JSON white space, at the start or anywhere else.
  const std::vector<std::string> bad = {
      "",
      " ",
      "{} {}",
      "[1,]",
      "{\"a\":1,}",
      "[1] x",
      "NaN",
      "-Inf",
      "// c\n1",
      "/* c */1",
      "'a'",
      "[1",
      "01",
      "1.",
      "+1",
      ".5",
      "\"\\x\"",
      "\"a\nb\"",
      "\f1",
      "tru",
      "nul",
      "{a:1}",
      "\"\\ud83",
      "\"\\ud83d\\u",
      "Infinity",
      "[1]\0[2]"s,
      "\0"s,
      "1\0"s,
      "\xEF\xBB\xBF[1]",
      "\xEF\xBB\xBF 1",
      "[1]\xEF\xBB\xBF",
      "[\xEF\xBB\xBF"
      "1]",
  };
  for (const std::string& text : bad) {
    EXPECT_EQ(
        IllegalArgumentOf([&] { KTJson::Parse(IKTString::UTF8String(text.data(), text.size())); }),
        "Bad JSON data")
        << text;
  }
}

TEST_F(JsonTest, NestingIsBoundedWithoutRecursionInTheReader) {
  const int limit = util::JSONParser::kMaxDepth;
  EXPECT_EQ(Text(IKTType::ClassName(
                KTJson::Parse(IKTString::UTF8String(Nested(limit, "[", "]").c_str())))),
            "ktfoundation::data::MutableList");
  EXPECT_TRUE(KTJson::Parse(IKTString::UTF8String(Nested(limit, "{\"a\":", "}", "1").c_str())) !=
              nullptr);
  for (const std::string& text :
       {Nested(limit + 1, "[", "]"), Nested(limit + 1, "{\"a\":", "}", "1"),
        Nested(200000, "[", "]"), Nested(200000, "[", "")}) {
    EXPECT_EQ(IllegalArgumentOf([&] { KTJson::Parse(IKTString::UTF8String(text.c_str())); }),
              "Bad JSON data")
        << text.size();
  }
}

// A list of the arguments, for the writer's cases.
template <typename... Objects>
IKTList* L(Objects... objects) {
  return IKTList::ListWithArgs(objects...);
}

TEST_F(JsonTest, WrittenText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    IKTType* root;
    std::string text;
  };
  const std::vector<Case> cases = {
      {IKTMap::MapWithArgs(Str("major"), IKTNumber::Int(8), Str("minor"), IKTNumber::Int(0),
                           Str("micro"), IKTNumber::Int(0), nullptr),
       "{\"minor\":0,\"micro\":0,\"major\":8}"},
      {L(Str("[1,2]"), Str("x"), Str("007"), IKTNumber::Double(0.1)), "[[1,2],\"x\",\"007\",0.1]"},
      {IKTMutableList::List(0), "[]"},
      {IKTMutableMap::Map(0), "{}"},
      {L(IKTBool::True(), IKTBool::False(), IKTNull::Null()), "[true,false,null]"},
      // Doubles: the shortest text that reads back the same; null where JSON has no number.
      {L(IKTNumber::Double(2.0), IKTNumber::Double(1e-7), IKTNumber::Double(1234567.5),
         IKTNumber::Double(1e21), IKTNumber::Double(-0.5), IKTNumber::Double(5e-324)),
       "[2.0,1e-7,1234567.5,1e21,-0.5,5e-324]"},
      {L(IKTNumber::Double(nan), IKTNumber::Double(inf), IKTNumber::Double(-inf)),
       "[null,null,null]"},
      {L(IKTNumber::Int(INT32_MIN), IKTNumber::Long(INT64_MIN), IKTNumber::Long(INT64_MAX),
         IKTNumber::Uint(UINT32_MAX), IKTNumber::Ulong(UINT64_MAX)),
       "[-2147483648,-9223372036854775808,9223372036854775807,4294967295,"
       "18446744073709551615]"},
      // Strings whose text is JSON other than a number are written as that JSON.
      {L(Str("true"), Str("false"), Str("null"), Str("\"x\""), Str(" {\"a\" : [1, {}]} "),
         Str("[]")),
       "[true,false,null,\"x\",{\"a\":[1,{}]},[]]"},
      {L(Str("123"), Str("1.5"), Str("-1"), Str("hello"), Str("tru"), Str("[1"), Str("[1] [2]"),
         Str(""), Str(" ")),
       "[\"123\",\"1.5\",\"-1\",\"hello\",\"tru\",\"[1\",\"[1] [2]\",\"\",\" \"]"},
      {L(IKTString::String(U(u"q\"b\\\n\t\x01\u00e9\U0001F600")), IKTString::String(U(u"a\0b"), 3)),
       "[\"q\\\"b\\\\\\n\\t\\u0001\xc3\xa9\xf0\x9f\x98\x80\",\"a\\u0000b\"]"},
      {IKTMap::MapWithArgs(IKTString::String(U(u"k\0ey"), 4), Str("v"), nullptr),
       "{\"k\\u0000ey\":\"v\"}"},
      {L(L(L(nullptr)), IKTMap::MapWithArgs(Str("k"), L(IKTNumber::Int(1)), nullptr)),
       "[[[]],{\"k\":[1]}]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(KTJson::ToString(c.root)), c.text) << c.text;
}

// A surrogate that is half of no pair is written as its escape, which reads back as the unit.
TEST_F(JsonTest, LoneSurrogatesAreEscapedAndReadBack) {
  struct Case {
    std::u16string units;
    std::string written;
  };
  const std::vector<Case> cases = {
      {u"\xD800", "[\"\\uD800\"]"},
      {u"\xDFFF", "[\"\\uDFFF\"]"},
      {u"a\xD83D"
       u"b",
       "[\"a\\uD83Db\"]"},
      {u"\xDE00\xD83D", "[\"\\uDE00\\uD83D\"]"},
      {u"\xD83D\xD83D\xDE00", "[\"\\uD83D\xF0\x9F\x98\x80\"]"},
      {u"\xD83D\xDE00\xDE00", "[\"\xF0\x9F\x98\x80\\uDE00\"]"},
  };
  for (const Case& c : cases) {
    IKTString* string = IKTString::String(U(c.units.c_str()), c.units.size());
    IKTString* written = KTJson::ToString(L(string));
    EXPECT_EQ(Text(written), c.written);
    IKTList* read = static_cast<IKTList*>(KTJson::Parse(written));
    EXPECT_TRUE(read->Get(0)->Equals(string)) << c.written;
  }
  // The same inside a string whose text is JSON, and as a map key.
  EXPECT_EQ(Text(KTJson::ToString(
                L(Str("[\"\\ud800\"]"), IKTMap::MapWithArgs(IKTString::String(U(u"\xDBFF"), 1),
                                                            IKTNumber::Int(1), nullptr)))),
            "[[\"\\uD800\"],{\"\\uDBFF\":1}]");
}

TEST_F(JsonTest, WriteErrors) {
  IKTString* string = Str("x");
  EXPECT_EQ(IllegalArgumentOf([&] { KTJson::ToString(string); }),
            "Bad type (must be IKTList or IKTMap): " + Text(string->ClassName()));
  EXPECT_EQ(IllegalArgumentOf([] { KTJson::ToString(nullptr); }),
            "Bad type (must be IKTList or IKTMap): (null)");
  EXPECT_EQ(IllegalArgumentOf([] { KTJson::ToString(IKTNumber::Int(1)); }),
            "Bad type (must be IKTList or IKTMap): ktfoundation::data::Int");
  EXPECT_EQ(IllegalArgumentOf([] {
              KTJson::ToString(IKTMap::MapWithArgs(IKTNumber::Int(1), Str("v"), nullptr));
            }),
            "Bad JSON map key type: ktfoundation::data::Int");
  data::IKTData* data = data::IKTData::Data("ab", 2);
  EXPECT_EQ(IllegalArgumentOf([&] { KTJson::ToString(L(Str("ok"), data)); }),
            "Bad JSON object Type: " + Text(data->ClassName()));

  // Too deep to write by recursion: an error, not a crashed stack.
  const int limit = util::JSONParser::kMaxDepth;
  IKTMutableList* deep = IKTMutableList::List(0);
  IKTMutableList* innermost = deep;
  for (int i = 1; i < limit; ++i) {
    IKTMutableList* next = IKTMutableList::List(0);
    innermost->Add(next);
    innermost = next;
  }
  EXPECT_EQ(KTJson::ToString(deep)->Length(), 2 * limit);
  innermost->Add(IKTMutableList::List(0));
  EXPECT_EQ(IllegalArgumentOf([&] { KTJson::ToString(deep); }),
            "JSON nesting deeper than " + std::to_string(limit));
  // A string holding JSON too deep for where it stands is written as text.
  innermost->Remove(util::KTRange(0, 1))->Add(Str("[1]"));
  EXPECT_EQ(Text(KTJson::ToString(deep)).substr(limit - 1, 7), "[\"[1]\"]");
}

TEST_F(JsonTest, RoundTrips) {
  struct Case {
    std::string text;
    std::string written;  // empty: the same text
  };
  const std::vector<Case> cases = {
      {"{\"k\":\"[1]\"}", "{\"k\":[1]}"},
      {"[1,-2,3.5,\"a\\u0000b\",true,false,null,{},[]]", ""},
      {"[2147483647,2147483648,-2147483649,9223372036854775807,9223372036854775808,"
       "18446744073709551615,18446744073709551616]",
       "[2147483647,2147483648,-2147483649,9223372036854775807,9223372036854775808,"
       "18446744073709551615,18446744073709553000.0]"},
      {"[0.1,1e300,5e-324,-2.5e-8,1.7976931348623157e308]", ""},
      {"[1.0, 0.0, 1e2]", "[1.0,0,100.0]"},
      {"[\"\\u00e9\\ud83d\\ude00\",\"\\/\"]", "[\"\xc3\xa9\xf0\x9f\x98\x80\",\"/\"]"},
      {"{\"b\":{\"a\":[{\"c\":\"d\"}]}}", ""},
      {"{\"a\":1,\"a\":2}", "{\"a\":1}"},
      {" [ \"\\\"x\\\"\" ] ", "[\"x\"]"},
  };
  for (const Case& c : cases) {
    IKTType* parsed = KTJson::Parse(IKTString::UTF8String(c.text.data(), c.text.size()));
    EXPECT_EQ(Text(KTJson::ToString(parsed)), c.written.empty() ? c.text : c.written) << c.text;
  }

  // Every double reads back as itself from what is written.
  for (double value : {0.1, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 1e300, 5e-324, 1234567.5, -2.5e-8,
                       1e16, 9007199254740993.0, 123456789012345680.0, 2.2250738585072014e-308,
                       1.7976931348623157e308}) {
    IKTList* list =
        static_cast<IKTList*>(KTJson::Parse(KTJson::ToString(L(IKTNumber::Double(value)))));
    EXPECT_EQ(static_cast<IKTNumber*>(list->Get(0))->DoubleValue(), value) << value;
    // Numbers read exactly: the nearest double to 17 significant digits is the value itself.
    IKTList* exact = static_cast<IKTList*>(KTJson::Parse(IKTString::Format("[%.17g]", value)));
    EXPECT_EQ(static_cast<IKTNumber*>(exact->Get(0))->DoubleValue(), value) << value;
  }
}

// Every number reads as the double nearest to its text, also where RapidJSON's own exact
// reading (a long significand with a large negative exponent) reads outside its table of powers;
// one beyond the largest double is refused, as 1e309 is.
TEST_F(JsonTest, NumbersOfEveryTextReadExactlyOrAreRefused) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"[1.333333333333333331E-333]", 0.0},
      {"[1.3333333333333333331e-340]", 0.0},
      {"[4.9406564584124654e-324]", 5e-324},
      {"[2.2250738585072011e-308]", 2.2250738585072011e-308},
      {"[1e-400]", 0.0},
      {"[0.1e1]", 1.0},
      {"[-2.5E+2]", -250.0},
      {"[123456789012345678901234567890]", 1.2345678901234568e29},
  };
  for (const Case& c : cases) {
    IKTList* list = static_cast<IKTList*>(KTJson::Parse(Str(c.text)));
    EXPECT_EQ(static_cast<IKTNumber*>(list->Get(0))->DoubleValue(), c.value) << c.text;
  }
  for (const char* text : {"[10e308]", "[1e309]", "[-1.8e308]"}) {
    EXPECT_EQ(MessageOf<base::KTIllegalArgument>([text] { KTJson::Parse(Str(text)); }),
              "Bad JSON data")
        << text;
  }
  // Whole numbers keep their kind at every width.
  IKTList* integers = static_cast<IKTList*>(
      KTJson::Parse(Str("[-2147483648,-2147483649,4294967295,4294967296,-9223372036854775808,"
                        "18446744073709551615,-9223372036854775809]")));
  EXPECT_TRUE(static_cast<IKTNumber*>(integers->Get(0))->IsInt());
  EXPECT_FALSE(static_cast<IKTNumber*>(integers->Get(0))->Is64Bit());
  EXPECT_TRUE(static_cast<IKTNumber*>(integers->Get(1))->Is64Bit());
  EXPECT_EQ(static_cast<IKTNumber*>(integers->Get(3))->LongValue(), 4294967296);
  EXPECT_EQ(static_cast<IKTNumber*>(integers->Get(4))->LongValue(), INT64_MIN);
  EXPECT_TRUE(static_cast<IKTNumber*>(integers->Get(5))->IsUint());
  EXPECT_TRUE(static_cast<IKTNumber*>(integers->Get(6))->IsFloat());
}

// Short numbers are read without the C library (an exact significand and power of ten, one
// rounding); around the edges of that reading every text still gives what the C library gives.
TEST_F(JsonTest, NumbersReadAsTheCLibraryReadsThem) {
  const char* const significands[] = {"0",
                                      "5",
                                      "0.1",
                                      "123.456",
                                      "0.000123",
                                      "1e0",
                                      "9.5",
                                      "999999999999999",
                                      "9999999999999999",
                                      "123456789012345",
                                      "1234567890123456",
                                      "9007199254740992",
                                      "900719925474099.3",
                                      "0.30000000000000004",
                                      "4.35",
                                      "1.7976931348623157",
                                      "2.2250738585072014",
                                      "100000000000000000000",
                                      "1.50000000000000000000"};
  const char* const exponents[] = {"",    "e0",   "e1",  "e-1",   "e22",  "e-22",
                                   "e23", "e-23", "E+5", "e-300", "e300", "e-330"};
  std::vector<std::string> numbers;
  for (const char* significand : significands) {
    for (const char* exponent : exponents) {
      if (std::string(significand).find('e') != std::string::npos && *exponent != '\0') continue;
      numbers.push_back(std::string(significand) + exponent);
    }
  }
  // Where the reading changes course: digits past what 64 bits hold, zeros before or after the
  // significant digits that move the power of ten, exponents written with leading zeros or with
  // more digits than any double needs, whole numbers around the integer widths.
  const std::string zeros(400, '0');
  const std::string edges[] = {
      "18446744073709551615",
      "18446744073709551616",
      "18446744073709551615.5",
      "9223372036854775808",
      "9007199254740993",
      "1234567890123456789",
      "12345678901234567890",
      "1234567890.123456789",
      "1234567890.1234567891",
      "0.0000000000000000001",
      "0.00000000000000000001",
      "123456789012345678901234567890e-10",
      "1E-0000000000000333",
      "1.333333333333333331E-0000000000000333",
      "1e00000000000000000000000000000000022",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "2.2250738585072011e-308",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "0." + zeros + "1e400",
      "0." + zeros + "123e415",
      "1" + zeros.substr(0, 300) + "e-300",
      "1" + zeros,
      "1." + zeros + "1",
  };
  numbers.insert(numbers.end(), std::begin(edges), std::end(edges));
  for (const std::string& magnitude : numbers) {
    for (const char* sign : {"", "-"}) {
      const std::string number = sign + magnitude;
      const double expected = strtod(number.c_str(), nullptr);
      const std::string text = "[" + number + "]";
      if (!std::isfinite(expected)) {
        EXPECT_EQ(IllegalArgumentOf([&] { KTJson::Parse(Str(text.c_str())); }), "Bad JSON data")
            << number;
        continue;
      }
      IKTList* list = static_cast<IKTList*>(KTJson::Parse(Str(text.c_str())));
      EXPECT_EQ(static_cast<IKTNumber*>(list->Get(0))->DoubleValue(), expected) << number;
    }
  }
}

}  // namespace
}  // namespace ktfoundation
