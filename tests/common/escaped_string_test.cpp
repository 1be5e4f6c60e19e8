// The script literal that carries a delivered text into a page: its exact form, and that every
// byte comes back as one character of its code, whatever the bytes try to do to the script.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/src/utils/util.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

std::string Escaped(const std::string& bytes) {
  std::string out = "left over";
  WriteEscapedString(bytes, out);
  return out;
}

TEST(WriteEscapedStringTest, WritesEachByteInItsOwnForm) {
  const struct {
    std::string bytes;
    std::string literal;
  } cases[] = {
      {"", "''"},
      {std::string("a\"\\\t\n\x01", 6), "'a\\\"\\\\\\t\\n\\x01'"},
      {"it's", "'it\\'s'"},
      {"\r", "'\\r'"},
      {std::string("\0\x1f\x7f", 3), "'\\x00\\x1F\\x7F'"},
      {"\xC3\xBC", "'\\xC3\\xBC'"},
      {" ~", "' ~'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escaped(c.bytes), c.literal) << c.literal;
    // The UTF-16 form goes after what the text holds, unit for unit the same literal.
    std::u16string text = u"x=";
    AppendEscapedString(c.bytes, text);
    EXPECT_EQ(text, u"x=" + std::u16string(c.literal.begin(), c.literal.end())) << c.literal;
  }
}

TEST(WriteEscapedStringTest, EveryByteEvaluatesToOneCharacterOfItsCode) {
  CefRefPtr<tav::cef::test::TestApp> app = new tav::cef::test::TestApp();
  tav::cef::InProcessRenderer renderer(app);
  CefRefPtr<CefFrame> frame = renderer.CreateFrame("main");

  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string codes =
      "(function (s) { var c = []; for (var i = 0; i < s.length; ++i) c.push(s.charCodeAt(i));"
      " return c.join(); })(";
  std::string expected;
  for (int byte = 0; byte < 256; ++byte) expected += (byte ? "," : "") + std::to_string(byte);
  tav::cef::ScriptResult result = renderer.Eval(frame, codes + Escaped(all) + ")");
  ASSERT_TRUE(result.ok) << result;
  EXPECT_EQ(result.text, expected);

  // A text that tries to end the literal stays inside it.
  const std::string attack = "'); injected = true; ('\\";
  result = renderer.Eval(frame, "var injected = false; [" + Escaped(attack) + ", injected].join()");
  ASSERT_TRUE(result.ok) << result;
  EXPECT_EQ(result.text, attack + ",false");
}

}  // namespace
