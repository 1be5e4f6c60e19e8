// Base64 as libb64 writes and reads it, the encoding names scripts may use, and UTF-8 decoding
// that refuses what is not UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/src/utils/encoding_util.h"

namespace {

using namespace qorl::tavhtmlengine::util::encoding;

// A pair used in both directions: the encoding test goes from bytes to text, the decoding test
// from text to bytes. The decoder's texts need not be ones the encoder would write.
struct EncodeCase {
  std::string bytes;
  std::string text;
};

TEST(Base64Test, EncodesAsLibb64WritesIt) {
  // 54 bytes are 18 groups of three, and "xxx" encodes to "eHh4", so they fill a line of 72
  // characters exactly. A full line gets its break at once and the end of the text adds another,
  // which is why 54 bytes end in two line breaks and 55 bytes do not.
  const std::string fiftyFour(54, 'x');
  const std::string fullLine = [] {
    std::string line;
    for (int i = 0; i < 18; ++i) line += "eHh4";
    return line;
  }();
  const std::vector<EncodeCase> cases = {
      {"", "\n"},
      {"A", "QQ==\n"},
      {"AB", "QUI=\n"},
      {"abc", "YWJj\n"},
      {std::string("\0\xff\x80", 3), "AP+A\n"},
      {fiftyFour, fullLine + "\n\n"},
      {fiftyFour + "x", fullLine + "\neA==\n"},
      {fiftyFour + fiftyFour, fullLine + "\n" + fullLine + "\n\n"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.text) << "input of " << c.bytes.size() << " bytes";
  }
  EXPECT_EQ(fullLine.size(), 72u);
}

TEST(Base64Test, DecodesWhatItCanAndSkipsTheRest) {
  // Skipped bytes do not end a group: "YW=Ji" is read as "YWJi", which gives "abb". A lone "Q"
  // carries six bits, too few for a byte, and gives nothing.
  const std::vector<EncodeCase> cases = {
      {"abc", "YWJj\n"},
      {"abc", "Y W\tJ\nj"},
      {"A", "QQ"},
      {"A", "QQ=="},
      {"AB", "QUI"},  // the last two bits make no byte and are dropped
      {"", ""},
      {"", "===\n \x01\xff"},
      {"", "Q"},
      {"abb", "YW=Ji"},  // "=" inside the text is skipped like any byte outside the alphabet
      {std::string("\0\xff\x80", 3), "AP+A"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(DecodeBase64(c.text), c.bytes) << "text \"" << c.text << "\"";
  }
}

TEST(Base64Test, RoundTripsEveryLengthAroundTheLineBreaks) {
  // A fixed seed, so that a failing length fails again on the next run.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  // Up to 165 bytes: three full lines and one group more, with every remainder of three on the
  // way.
  for (size_t length = 0; length <= 3 * 54 + 3; ++length) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(byte(random)));
    const std::string text = EncodeBase64(bytes);
    ASSERT_EQ(text.back(), '\n');
    // Lines of 72 characters, the last one shorter (or empty after a full line).
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      ASSERT_LE(end - start, 72u);
      // True for all lines but the last, and those must be full. For 54 bytes the first break is
      // at 72 of 74 characters, and the line after it is empty.
      if (end + 1 < text.size()) {
        ASSERT_EQ(end - start, 72u);
      }
      start = end + 1;
    }
    ASSERT_EQ(DecodeBase64(text), bytes) << length << " bytes";
  }
}

TEST(Base64Test, CodesALargeBlockInOnePass) {
  std::string bytes(3 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 >> 3);
  const std::string text = EncodeBase64(bytes);
  // 3145728 bytes divide by three, so there is no padding: 4194304 characters, 58254 breaks after
  // full lines and one at the end.
  EXPECT_EQ(text.size(), bytes.size() / 3 * 4 + bytes.size() / 54 + 1);
  EXPECT_EQ(DecodeBase64(text), bytes);
}

TEST(EncodingNameTest, OnlyTheTwoExactNamesAreSupported) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"UTF-8", kUTF8},
      {"Base64", kBase64},
      {"utf-8", kUnsupportedEncoding},
      {"base64", kUnsupportedEncoding},
      {"UTF8", kUnsupportedEncoding},
      {"", kUnsupportedEncoding},
      {"Base64 ", kUnsupportedEncoding},
  };
  for (const auto& [name, code] : cases) {
    EXPECT_EQ(ConvertStrToEncoding(name), code) << name;
    // CheckEncoding has to agree with the conversion for every name, including those that differ
    // only in case or by a trailing blank.
    EXPECT_EQ(CheckEncoding(name), code != kUnsupportedEncoding) << name;
  }
}

struct UTF8Case {
  std::string bytes;
  std::u16string units;
};

TEST(DecodeUTF8Test, DecodesWellFormedTextByLength) {
  // 37 letters are four steps of eight and five left over. In the last row the two-byte character
  // moves the second run to offset 39.
  std::string ascii;  // long enough for the eight-byte steps, with odd bytes at both ends
  for (int i = 0; i < 37; ++i) ascii += static_cast<char>('a' + i % 26);
  // The multi-byte rows take the first and last characters of each length, and those on either
  // side of the surrogates. Characters above U+FFFF become two units.
  const std::vector<UTF8Case> cases = {
      {"", u""},
      {"abc", u"abc"},
      {ascii, std::u16string(ascii.begin(), ascii.end())},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xEF\xBB\xBFx", u"\uFEFFx"},  // a byte-order mark is text like any other
      {"\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD", u"\u0800\uD7FF\uE000\uFFFD"},
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
      {ascii + "\xC3\xBC" + ascii, std::u16string(ascii.begin(), ascii.end()) + u"\u00FC" +
                                       std::u16string(ascii.begin(), ascii.end())},
  };
  for (const UTF8Case& c : cases) {
    // Text from before must be replaced, not added to, even for empty input.
    std::u16string units = u"left over";
    EXPECT_TRUE(DecodeUTF8(c.bytes.data(), c.bytes.size(), units)) << c.bytes;
    EXPECT_EQ(units, c.units) << c.bytes;
  }
}

TEST(DecodeUTF8Test, RefusesWhatIsNotUTF8) {
  // Sixteen letters are two whole steps of eight, so the bad byte comes right after them.
  const std::string ascii(16, 'a');
  // Some literals are split because a hexadecimal escape takes in every hex digit that follows:
  // "\xC3a" would be read as one escape, not as a byte and a letter.
  for (const std::string& bytes : {
           std::string("\x80"),  // a continuation byte alone
           std::string("\xBF"),
           std::string("\xC0\x80"),  // overlong forms
           std::string("\xC1\xBF"),
           std::string("\xE0\x9F\xBF"),
           std::string("\xF0\x8F\xBF\xBF"),
           std::string("\xED\xA0\x80"),  // surrogates
           std::string("\xED\xBF\xBF"),
           std::string("\xF4\x90\x80\x80"),  // beyond U+10FFFF
           std::string("\xF5\x80\x80\x80"),
           std::string("\xF8\x88\x80\x80\x80"),
           std::string("\xFE"),
           std::string("\xFF"),
           std::string("\xC3"),  // cut short, at the end or before another byte
           std::string("\xE2\x82"),
           std::string("\xF0\x9F\x98"),
           std::string("\xC3"
                       "a"),
           std::string("\xE2\x82"
                       "a"),
           std::string("\xE2"
                       "a\xAC"),
           ascii + "\xFC" + ascii,  // after and before the eight-byte steps
           ascii + "\xE2\x82",
       }) {
    std::u16string units;
    // Only the refusal is tested, not what units holds afterwards.
    EXPECT_FALSE(DecodeUTF8(bytes.data(), bytes.size(), units)) << testing::PrintToString(bytes);
  }
}

}  // namespace
