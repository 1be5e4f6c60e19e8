// CefString: UTF-8 and UTF-16 conversions, with U+FFFD for what is ill-formed.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "include/internal/cef_string.h"

namespace {

TEST(CefString, ConvertsWellFormedTextBothWays) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"caf\xC3\xA9", u"caf\u00e9"},
      {"\xE2\x82\xAC", u"\u20ac"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CefString(c.utf8).ToString16(), c.utf16) << c.utf8;
    EXPECT_EQ(CefString(c.utf16).ToString(), c.utf8) << c.utf8;
  }
}

TEST(CefString, IllFormedUtf8BecomesReplacementCharacters) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"\x80", u"\ufffd"},                                // a lone trail byte
      {"a\xC3", u"a\ufffd"},                              // cut short
      {"\xC0\xAF", u"\ufffd\ufffd"},                      // overlong
      {"\xE0\x80\x80", u"\ufffd\ufffd\ufffd"},            // overlong, three bytes
      {"\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
      {"\xF0\x9F\x98", u"\ufffd"},                        // one maximal prefix, one replacement
      {"\xF0\x9F\x98"
       "A",
       u"\ufffdA"},
      {"\xFF"
       "b",
       u"\ufffdb"},
  };
  for (const auto& c : cases) EXPECT_EQ(CefString(c.utf8).ToString16(), c.utf16);
}

TEST(CefString, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(CefString(std::u16string(1, u'\xD800')).ToString(), "\xEF\xBF\xBD");
  EXPECT_EQ(CefString(std::u16string(u"a\xDC00"
                                     "b"))
                .ToString(),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(CefString(std::u16string(u"\xDBFF\xD800")).ToString(), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CefString, ComparesAndConverts) {
  const CefString name("evalScript");
  EXPECT_TRUE(name == "evalScript");
  EXPECT_TRUE("evalScript" == name);
  EXPECT_TRUE(name != "EvalScript");
  EXPECT_TRUE(CefString("a") < CefString("b"));
  EXPECT_FALSE(name.empty());
  EXPECT_TRUE(CefString().empty());
  EXPECT_TRUE(CefString(static_cast<const char*>(nullptr)).empty());
  EXPECT_EQ(name.length(), 10u);
  const std::string text = name;
  EXPECT_EQ(text, "evalScript");
  EXPECT_EQ(CefString(L"wide \u00e9").ToString(), "wide \xC3\xA9");
  EXPECT_EQ(CefString("wide \xC3\xA9").ToWString(), L"wide \u00e9");
  CefString ascii;
  EXPECT_FALSE(ascii.FromASCII("a\xC3"));
  EXPECT_EQ(ascii.ToString16(), u"a\ufffd");
}

// Made from an array without copying, a string reads the caller's units where they are; a copy of
// it, or one made with copying, keeps its own, which outlive the array.
TEST(CefString, RefersToAnArrayOrCopiesIt) {
  std::u16string units(u"caf\u00e9 \U0001F600");
  const CefString referring(units.data(), units.size(), false);
  EXPECT_EQ(referring.c_str(), units.data());
  EXPECT_EQ(referring.ToString(), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  const CefString copied(units.data(), units.size(), true);
  const CefString copy(referring);
  CefString assigned;
  assigned = referring;
  const CefString& assigned_copy = assigned;
  CefString source(units.data(), units.size(), false);
  const CefString moved(std::move(source));
  EXPECT_EQ(moved.c_str(), units.data());
  const std::u16string before = units;
  units.assign(units.size(), u'x');
  EXPECT_EQ(referring.ToString16(), units);
  for (const CefString* own : {&copied, &copy, &assigned_copy}) {
    EXPECT_NE(own->c_str(), units.data());
    EXPECT_EQ(own->ToString16(), before);
  }
  EXPECT_TRUE(CefString(units.data(), 0, false).empty());
  EXPECT_TRUE(CefString(static_cast<const char16*>(nullptr), 3, false).empty());
}

}  // namespace
