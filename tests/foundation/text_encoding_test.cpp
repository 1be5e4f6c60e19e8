// The five encodings and the URL encoder.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation/util/KTURLEncoder.h"
#include "foundation/util/UTF8.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<uint16_t>;
using testing_support::PoolTest;
using testing_support::Text;
using util::IKTEncoding;

class EncodingTest : public PoolTest {};

// Holds the result of one decode. A consumed count below the input size means that the decoder
// stopped early, at an incomplete end or for lack of room.
struct Decoded {
  size_t consumed;
  Units units;
};

// Decodes into a buffer of exactly the given capacity, counted in units, and cuts it to what was
// produced. With no input or capacity 0 the vectors may hand over null pointers, so the encodings
// have to cope with null and a size of 0.
Decoded Decode(IKTEncoding* encoding, const Bytes& bytes, size_t capacity = 64) {
  Units out(capacity);
  size_t produced = 0;
  const size_t consumed =
      encoding->Decode(bytes.data(), bytes.size(), out.data(), capacity, produced);
  out.resize(produced);
  // Each decode made through this helper also checks the preflight. It sees the whole input and
  // knows no capacity, so it is an upper bound here and not an exact count.
  EXPECT_EQ(encoding->DecodePreflight(bytes.data(), bytes.size()) >= produced, true);
  return {consumed, out};
}

// The counterpart of Decoded with the measures swapped: consumed counts UTF-16 units and the
// output is bytes.
struct Encoded {
  size_t consumed;
  Bytes bytes;
};

// A loss byte of 0 makes the encoder stop at a unit it cannot express, while another value is
// written in its place. The capacity is in bytes.
Encoded Encode(IKTEncoding* encoding, const Units& units, unsigned char loss = 0,
               size_t capacity = 64) {
  Bytes out(capacity);
  size_t produced = 0;
  const size_t consumed =
      encoding->Encode(units.data(), units.size(), loss, out.data(), capacity, produced);
  out.resize(produced);
  return {consumed, out};
}

TEST_F(EncodingTest, Properties) {
  struct Case {
    IKTEncoding* encoding;
    const char* name;
    // Counted per UTF-16 unit: UTF-8 needs at most 3 bytes for one unit, since a 4-byte character
    // takes up two units. That gives 30 for 10 units, not 40.
    size_t maxFor10;
    bool asciiSuperset;
    bool unicode;
    uint32_t maxPoint;
  };
  const Case cases[] = {
      {IKTEncoding::ASCII(), "US-ASCII", 10, true, false, 127},
      {IKTEncoding::ISO_Latin_1(), "ISO-8859-1", 10, true, false, 255},
      {IKTEncoding::UTF8(), "UTF-8", 30, true, true, 0x10FFFF},
      {IKTEncoding::UTF16LE(), "UTF-16LE", 20, false, true, 0x10FFFF},
      {IKTEncoding::UTF16BE(), "UTF-16BE", 20, false, true, 0x10FFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.encoding->GetName()), c.name);
    EXPECT_EQ(Text(c.encoding->ToString()), c.name);
    EXPECT_EQ(c.encoding->MaxBytesForChars(10), c.maxFor10) << c.name;
    EXPECT_EQ(c.encoding->IsASCIISuperset(), c.asciiSuperset) << c.name;
    EXPECT_EQ(c.encoding->IsUnicode(), c.unicode) << c.name;
    EXPECT_EQ(c.encoding->MaxValidCodePoint(), c.maxPoint) << c.name;
    EXPECT_EQ(c.encoding->RetainCount(), 666) << c.name;
  }
  // This compares pointers, so UTF16 must return the very same object as UTF16LE and not just an
  // equal one.
  EXPECT_EQ(IKTEncoding::UTF16(), IKTEncoding::UTF16LE());
}

TEST_F(EncodingTest, EncodeTable) {
  struct Case {
    const char* name;
    IKTEncoding* encoding;
    Units units;
    unsigned char loss;
    size_t capacity;
    // Counts input units, so a surrogate pair that is taken whole adds 2.
    size_t consumed;
    Bytes bytes;
  };
  IKTEncoding* ascii = IKTEncoding::ASCII();
  IKTEncoding* latin1 = IKTEncoding::ISO_Latin_1();
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  IKTEncoding* le = IKTEncoding::UTF16LE();
  IKTEncoding* be = IKTEncoding::UTF16BE();
  // Traced for the pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is F0 9F 98 80.
  // A lone high surrogate is written in the three-byte form, D800 as ED A0 80, and the decoder
  // does not take that back. No character or unit is written in part: three bytes of room hold
  // just one UTF-16 unit.
  const Case cases[] = {
      {"ascii stops at an unencodable unit", ascii, {'a', 0xE9}, 0, 64, 1, {'a'}},
      {"ascii writes the loss byte", ascii, {'a', 0xE9}, '?', 64, 2, {'a', '?'}},
      {"ascii stops when the output is full", ascii, {'a', 'b', 'c'}, 0, 2, 2, {'a', 'b'}},
      {"latin-1 up to 255", latin1, {0xE9, 0x100}, 0, 64, 1, {0xE9}},
      {"utf-8 two bytes", utf8, {0xE9}, 0, 64, 1, {0xC3, 0xA9}},
      {"utf-8 three bytes", utf8, {0x20AC}, 0, 64, 1, {0xE2, 0x82, 0xAC}},
      {"utf-8 a surrogate pair", utf8, {0xD83D, 0xDE00}, 0, 64, 2, {0xF0, 0x9F, 0x98, 0x80}},
      {"utf-8 a lone high surrogate", utf8, {0xD800}, 0, 64, 1, {0xED, 0xA0, 0x80}},
      {"utf-8 a high surrogate at the end of the input",
       utf8,
       {'a', 0xD83D},
       0,
       64,
       2,
       {'a', 0xED, 0xA0, 0xBD}},
      {"utf-8 no room for a whole character", utf8, {0x20AC}, 0, 2, 0, {}},
      {"utf-8 capacity 0", utf8, {'a'}, 0, 0, 0, {}},
      {"utf-16le", le, {0x0041, 0x20AC}, 0, 64, 2, {0x41, 0x00, 0xAC, 0x20}},
      {"utf-16be", be, {0x0041, 0x20AC}, 0, 64, 2, {0x00, 0x41, 0x20, 0xAC}},
      {"utf-16 whole units only", le, {0x0041, 0x0042}, 0, 3, 1, {0x41, 0x00}},
  };
  for (const Case& c : cases) {
    const Encoded result = Encode(c.encoding, c.units, c.loss, c.capacity);
    EXPECT_EQ(result.consumed, c.consumed) << c.name;
    EXPECT_EQ(result.bytes, c.bytes) << c.name;
  }
  const Units euro = {0x20AC};
  // The preflight counts bytes without an output buffer, and U+20AC takes three in UTF-8 but two
  // in UTF-16.
  EXPECT_EQ(utf8->EncodePreflight(euro.data(), 1, 0), 3u);
  EXPECT_EQ(be->EncodePreflight(euro.data(), 1, 0), 2u);
}

TEST_F(EncodingTest, DecodeTable) {
  struct Case {
    const char* name;
    IKTEncoding* encoding;
    Bytes bytes;
    size_t capacity;
    // Counts input bytes. It can exceed the number of units, as several bytes may form one
    // character or share one replacement.
    size_t consumed;
    Units units;
  };
  IKTEncoding* ascii = IKTEncoding::ASCII();
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  IKTEncoding* le = IKTEncoding::UTF16LE();
  IKTEncoding* be = IKTEncoding::UTF16BE();
  const uint16_t bad = 0xFFFD;
  // A sequence cut short by the end of the input is left unconsumed without a replacement, so a
  // caller can add the next bytes and go on. A malformed one is consumed. E2 82 before 'a' is a
  // valid beginning and yields one U+FFFD for both bytes, but 80 can not follow E0, so E0 80 AF
  // yields three. Bytes that do not belong to the broken sequence survive, such as the quote after
  // C3.
  const Case cases[] = {
      {"ascii widens every byte", ascii, {'a', 0xE9}, 64, 2, {'a', 0xE9}},
      {"ascii up to the capacity", ascii, {'a', 'b', 'c'}, 2, 2, {'a', 'b'}},
      {"utf-8 four bytes", utf8, {0xF0, 0x9F, 0x98, 0x80}, 64, 4, {0xD83D, 0xDE00}},
      {"utf-8 incomplete at the end", utf8, {0xE2, 0x82}, 64, 0, {}},
      {"utf-8 incomplete after text", utf8, {'a', 0xF0, 0x9F}, 64, 1, {'a'}},
      {"utf-8 no room for a pair", utf8, {0xF0, 0x9F, 0x98, 0x80}, 1, 0, {}},
      {"utf-8 a stray continuation byte", utf8, {0x80}, 64, 1, {bad}},
      {"utf-8 an overlong slash", utf8, {0xC0, 0xAF}, 64, 2, {bad, bad}},
      {"utf-8 an overlong three-byte form", utf8, {0xE0, 0x80, 0xAF}, 64, 3, {bad, bad, bad}},
      {"utf-8 a broken sequence keeps the quote", utf8, {0xC3, '"', 'x'}, 64, 3, {bad, '"', 'x'}},
      {"utf-8 a broken three-byte sequence", utf8, {0xE2, 0x82, 'a'}, 64, 3, {bad, 'a'}},
      {"utf-8 an encoded surrogate", utf8, {0xED, 0xA0, 0x80}, 64, 3, {bad, bad, bad}},
      {"utf-8 above U+10FFFF", utf8, {0xF4, 0x90, 0x80, 0x80}, 64, 4, {bad, bad, bad, bad}},
      {"utf-8 a five-byte form",
       utf8,
       {0xF8, 0x88, 0x80, 0x80, 0x80},
       64,
       5,
       {bad, bad, bad, bad, bad}},
      {"utf-8 the largest code point", utf8, {0xF4, 0x8F, 0xBF, 0xBF}, 64, 4, {0xDBFF, 0xDFFF}},
      {"utf-8 capacity 0", utf8, {'a'}, 0, 0, {}},
      {"utf-16be an odd byte stays", be, {0x00, 0x41, 0x00}, 64, 2, {0x0041}},
      {"utf-16le", le, {0x41, 0x00, 0xAC, 0x20}, 64, 4, {0x0041, 0x20AC}},
      {"utf-16 up to the capacity", le, {0x41, 0x00, 0x42, 0x00}, 1, 2, {0x0041}},
      {"utf-16 surrogates pass unchecked", be, {0xDC, 0x00}, 64, 2, {0xDC00}},
  };
  for (const Case& c : cases) {
    const Decoded result = Decode(c.encoding, c.bytes, c.capacity);
    EXPECT_EQ(result.consumed, c.consumed) << c.name;
    EXPECT_EQ(result.units, c.units) << c.name;
  }
}

// Runs of ASCII go eight bytes (four units) at a time; where a run ends, in or after a block,
// and where the room ends inside one, the result is what unit by unit gives.
TEST_F(EncodingTest, Utf8RunsOfAsciiAndTheirEnds) {
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  const std::string ascii = "abcdefghijklmnopq";  // 17: two blocks and one more
  // The run length moves the two-byte character through each offset of an eight-byte block and
  // past the second block.
  for (size_t run = 0; run <= ascii.size(); ++run) {
    Bytes bytes(ascii.begin(), ascii.begin() + static_cast<long>(run));
    bytes.insert(bytes.end(), {0xC3, 0xA9, 'z'});
    Units units(ascii.begin(), ascii.begin() + static_cast<long>(run));
    // U+00E9 is the single unit for C3 A9, so both vectors hold the same text and serve as input
    // one way and as expected output the other.
    units.insert(units.end(), {0xE9, 'z'});
    EXPECT_EQ(Decode(utf8, bytes).units, units) << run;
    EXPECT_EQ(Encode(utf8, units).bytes, bytes) << run;
    // The room does not exceed the run, so only ASCII fits. There one byte is one unit, which is
    // why a single number is right for consumed and produced in both directions.
    for (size_t room = 0; room <= run; ++room) {
      const Decoded part = Decode(utf8, bytes, room);
      EXPECT_EQ(part.consumed, room) << run << " " << room;
      EXPECT_EQ(part.units, Units(units.begin(), units.begin() + static_cast<long>(room)));
      const Encoded narrowed = Encode(utf8, units, 0, room);
      EXPECT_EQ(narrowed.consumed, room) << run << " " << room;
      EXPECT_EQ(narrowed.bytes, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(room)));
    }
  }
}

// The one-pass decoder of well-formed text takes exactly what IsWellFormed accepts and gives what
// Decode gives for it, with runs of ASCII on both sides of the sequence.
TEST_F(EncodingTest, Utf8WholeDecodeAgreesWithTheCheckAndTheDecoder) {
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  const Bytes run = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};  // a block and one more
  // These are the edges of the ranges allowed after a lead byte. Continuation bytes run from 80 to
  // BF, but E0 needs A0 or more, ED at most 9F, F0 at least 90 and F4 at most 8F.
  const unsigned char tails[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    const auto l = static_cast<unsigned char>(lead);
    for (unsigned char second : tails) {
      for (unsigned char third : tails) {
        // A sequence shorter than its lead byte calls for is followed by the 'a' of the second
        // run, so it is broken in the middle of the text and not cut off at the end.
        for (const Bytes& sequence :
             {Bytes{l}, Bytes{l, second}, Bytes{l, second, third}, Bytes{l, second, third, 0x80}}) {
          Bytes text = run;
          text.insert(text.end(), sequence.begin(), sequence.end());
          text.insert(text.end(), run.begin(), run.end());
          // DecodeWellFormed is given no capacity, so the caller must supply the room. One unit
          // per input byte is enough, since no UTF-8 sequence has more units than bytes.
          Units units(text.size());
          size_t produced = 0;
          const bool whole =
              util::UTF8::DecodeWellFormed(text.data(), text.size(), units.data(), produced);
          const std::string shown = testing::PrintToString(sequence);
          EXPECT_EQ(whole, util::UTF8::IsWellFormed(text.data(), text.size())) << shown;
          // For refused text only the verdict is compared; the units and the count are left
          // unread.
          if (!whole) continue;
          units.resize(produced);
          EXPECT_EQ(units, Decode(utf8, text).units) << shown;
        }
      }
    }
  }
}

// The string builder reads UTF-8 in "%s" text by the decoder's rule: a sequence the decoder takes
// whole, without a replacement, becomes its units; any other byte stands for itself.
TEST_F(EncodingTest, BuilderAndDecoderAgreeOnWellFormedUtf8) {
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  const unsigned char tails[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  std::vector<Bytes> sequences;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    // Two-byte sequences are tried with all 256 second bytes. The longer ones use just the edge
    // values, which keeps their number down.
    for (int second = 0; second <= 0xFF; ++second) {
      sequences.push_back({static_cast<unsigned char>(lead), static_cast<unsigned char>(second)});
    }
    for (unsigned char second : tails) {
      for (unsigned char third : tails) {
        const auto l = static_cast<unsigned char>(lead);
        sequences.push_back({l, second, third});
        for (unsigned char fourth : tails) sequences.push_back({l, second, third, fourth});
      }
    }
  }
  size_t wellFormed = 0;
  for (const Bytes& bytes : sequences) {
    const Decoded decoded = Decode(utf8, bytes);
    impl::UTF16BuilderT<8> builder;
    builder.AppendAscii(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const Units built(builder.Units(), builder.Units() + builder.Length());
    const std::string shown = testing::PrintToString(bytes);
    const Units& units = decoded.units;
    // True for one character: a single unit other than the replacement, or two units that start
    // with a high surrogate. U+FFFD written out as EF BF BD would be mistaken for a replacement,
    // but BD is not among the tails.
    const bool one = (units.size() == 1 && units[0] != 0xFFFD) ||
                     (units.size() == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF);
    // Input that falls in neither branch is not compared, such as C2 80 7F, where a whole
    // character is followed by another byte. In the second condition the test for 0 must come
    // first, because units is empty then and has no first element.
    if (decoded.consumed == bytes.size() && one) {
      ++wellFormed;
      EXPECT_EQ(built, units) << shown;  // the whole of it one well-formed sequence
    } else if (decoded.consumed == 0 || units[0] == 0xFFFD) {
      ASSERT_FALSE(built.empty()) << shown;
      EXPECT_EQ(built[0], bytes[0]) << shown;  // no sequence begins at the lead byte
    }
  }
  // The 1920 two-byte ones (C2..DF with 80..BF) and longer ones besides were compared.
  EXPECT_GT(wellFormed, 30u * 64u);
}

// One definition of well-formed, the one Decode reads by.
TEST_F(EncodingTest, Utf8WellFormedIsWhatDecodesWithoutAReplacement) {
  // U+FFFD spelled out in the input is well-formed, so looking for that unit in decoded text would
  // not do as a check. The empty case may pass a null pointer with length 0.
  const struct {
    Bytes bytes;
    bool well_formed;
  } cases[] = {
      {{}, true},
      {{'a', 0x00, 'b'}, true},
      {{0xEF, 0xBF, 0xBD}, true},  // U+FFFD itself
      {{0xF4, 0x8F, 0xBF, 0xBF}, true},
      {{0xC3, 0xA9, 0xE2, 0x82, 0xAC}, true},
      {{0x80}, false},
      {{0xC0, 0xAF}, false},
      {{0xED, 0xA0, 0x80}, false},
      {{0xF4, 0x90, 0x80, 0x80}, false},
      {{'a', 0xE2, 0x82}, false},  // cut short at the end
      {{0xE9}, false},             // ISO-8859-1, as a path switch may carry it
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(util::UTF8::IsWellFormed(cases[i].bytes.data(), cases[i].bytes.size()),
              cases[i].well_formed)
        << "case " << i;
  }
}

TEST_F(EncodingTest, PreflightsCountWhatADecodeProduces) {
  const Bytes text = {'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0x80, 0xE2, 0x82};
  // The units are 1 for 'a', 1 for C3 A9, 2 for the four-byte character, 1 replacement for the
  // stray 80 and none for the incomplete E2 82, so 5. UTF-16 also gives 5, simply from 10 bytes /
  // 2.
  EXPECT_EQ(IKTEncoding::UTF8()->DecodePreflight(text.data(), text.size()), 5u);
  EXPECT_EQ(IKTEncoding::UTF16BE()->DecodePreflight(text.data(), text.size()), 5u);
  EXPECT_EQ(IKTEncoding::ASCII()->DecodePreflight(text.data(), text.size()), text.size());
}

TEST_F(EncodingTest, UrlEncoder) {
  // The flag chooses how a space is written, %20 or a plus sign. Other escapes are made per UTF-8
  // byte with lowercase hex digits.
  EXPECT_EQ(Text(util::KTURLEncoder::Encode("a b&c~", false)), "a%20b%26c~");
  EXPECT_EQ(Text(util::KTURLEncoder::Encode("a b&c~", true)), "a+b%26c~");
  EXPECT_EQ(Text(util::KTURLEncoder::Encode("\xC3\xA9-._", false)), "%c3%a9-._");
  EXPECT_EQ(Text(util::KTURLEncoder::Encode("", false)), "");

  struct Case {
    const char* text;
    std::u16string decoded;
  };
  // A percent sign without two hex digits after it is kept as text, and so is what follows it.
  // Uppercase digits are accepted though Encode writes lowercase. The expected value with a zero
  // unit is given its length of 3, as the literal alone would end at that unit.
  const Case cases[] = {
      {"a+b%26c", u"a b&c"},
      {"a+b%26c%zz", u"a b&c%zz"},
      {"%2zq", u"%2zq"},
      {"100%", u"100%"},
      {"1%2", u"1%2"},
      {"%C3%A9", u"\u00e9"},
      {"a%00b", std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    // The qualified name is needed because Units in this file is the vector alias.
    EXPECT_EQ(testing_support::Units(util::KTURLEncoder::Decode(c.text)), c.decoded) << c.text;
  }
  // Both escapes are correct here, but the bytes E2 82 are an incomplete UTF-8 character. That
  // throws, unlike a malformed escape, which passes through.
  EXPECT_THROW(util::KTURLEncoder::Decode("%E2%82"), base::KTIllegalArgument);
  EXPECT_THROW(util::KTURLEncoder::Encode(nullptr, false), base::KTNullPtr);
  EXPECT_THROW(util::KTURLEncoder::Decode(nullptr), base::KTNullPtr);
}

}  // namespace
}  // namespace ktfoundation
