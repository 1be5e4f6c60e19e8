// The nesting scan that keeps deep XML away from the property tree's reader: it must count the
// levels the reader opens, markup hidden in comments, sections, declarations and quoted values
// included, and it must never count fewer.
#include <gtest/gtest.h>

#include <string>

#include "common/src/utils/xml_nesting.h"
#include "common/xml_reader_depth.h"

namespace {

using tav::testing::ReaderDepth;

std::string Repeated(const std::string& text, size_t count) {
  std::string repeated;
  for (size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

TEST(XMLNestingTest, CountsTheLevelsTheReaderOpens) {
  const struct {
    std::string text;
    size_t depth;
    bool read;  // whether the reader takes the text
  } cases[] = {
      {"", 0, true},
      {"<a/>", 1, true},
      {"<a></a>", 1, true},
      {"<a><b/></a>", 2, true},
      {"<a><b><c/></b><d/></a><e/>", 3, true},
      {"\xEF\xBB\xBF<a><b/></a>", 2, true},
      {" \r\n\t<a>text &amp; &lt;more&gt;<b>&#x41;</b></a>\n", 2, true},
      {"<?xml version=\"1.0\"?><a/>", 1, true},
      // A processing instruction ends at the first "?>" after its "<?".
      {"<?>?><a/>", 1, true},
      {"<a><?pi <b><c> ?></a>", 1, true},
      {"<a><!-- <b><c> --></a>", 1, true},
      {"<a><!--> <b/> --></a>", 1, true},
      {"<a><!----><b/></a>", 2, true},
      {"<a><![CDATA[<b><c>]]></a>", 1, true},
      {"<a><![CDATA[]]><b/></a>", 2, true},
      {"<!DOCTYPE a [<!ELEMENT a ANY><!ENTITY e '<b>'>]><a/>", 1, true},
      {"<!DOCTYPE a [ [ ] > <b> ]><a><b/></a>", 2, true},
      {"<!DOCTYPEa <b><a/>", 1, true},  // no DOCTYPE: any other "<!" runs to its '>'
      {"<!ELEMENT a><a><b/></a>", 2, true},
      // Quoted values hide '>' and "/>"; quotes outside values belong to the names.
      {"<a x='>' y=\"/>\"><b/></a>", 2, true},
      {"<a x = '\"' y=\"'\" ><b z='1'/></a >", 2, true},
      {"<a\"><b'/></a\">", 2, true},
      {"<a\"><b x='\"'><c/></b></a\">", 3, true},
      {"<a<b><c/></a<b>", 2, true},
      // Where the reader fails the scan stops, after the levels it counted so far.
      {"<a><b></a>", 2, false},
      {"<a><a><a>", 3, false},
      {"<a>x" + std::string(1, '\0') + "<b><c/></b></a>", 1, false},
      {"</a><b><c/></b>", 0, false},
      {"text<a><b/></a>", 0, false},
      // An element whose tag the reader refuses still counts: the reader was on its level.
      {"<a><b x=1><c/></b></a>", 2, false},
      {"<a><b x='1><c/></b></a>", 2, false},
      {"<a><b/ ><c/></a>", 2, false},
      {"<a><!-- <b>", 1, false},
      {"<a><![CDATA[<b>", 1, false},
      {"<a><!DOCTYPE [ <b>", 1, false},
      {"<a><?pi <b>", 1, false},
      {"< a><b/>", 1, false},
      {Repeated("<n>", 1000), 1000, false},
      {Repeated("<n>", 300) + Repeated("</n>", 300), 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_TRUE(XMLNestsWithin(c.text, c.depth));
    if (c.depth > 0) {
      EXPECT_FALSE(XMLNestsWithin(c.text, c.depth - 1));
    }

    // The reader itself agrees.
    const long depth = ReaderDepth(c.text);
    EXPECT_EQ(depth >= 0, c.read);
    if (depth >= 0) {
      EXPECT_EQ(size_t(depth), c.depth);
    }
  }
}

TEST(XMLNestingTest, StopsAtTheFirstLevelPastTheLimit) {
  // Far more levels than any stack holds, scanned in no time and without recursion.
  const std::string deep = Repeated("<n>", 1 << 22);
  EXPECT_FALSE(XMLNestsWithin(deep, 64));
  EXPECT_TRUE(XMLNestsWithin(deep, 1 << 22));
}

}  // namespace
