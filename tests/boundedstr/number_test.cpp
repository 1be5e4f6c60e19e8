#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "boundedstr/SafeStringAPIs.h"
#include "test_buffers.h"

namespace {

using boundedstr_test::Image;
using boundedstr_test::Poisoned;
using namespace std::string_literals;

// Every routine at the text's exact size, one byte short and with room to spare.
void ExpectWrites(int (*write)(char*, size_t), const std::string& text) {
  auto exact = Poisoned(text.size() + 1);
  EXPECT_EQ(write(exact.data(), exact.size()), SAFE_OK);
  EXPECT_EQ(Image(exact), text + '\0');

  auto short_by_one = Poisoned(text.size());
  EXPECT_EQ(write(short_by_one.data(), short_by_one.size()), SAFE_TOO_SMALL);
  EXPECT_EQ(Image(short_by_one), '\0' + std::string(text.size() - 1, '#')) << "left empty";

  auto roomy = Poisoned(80);
  EXPECT_EQ(write(roomy.data(), roomy.size()), SAFE_OK);
  EXPECT_STREQ(roomy.data(), text.c_str());
}

TEST(NumberToText, Cases) {
  struct {
    const char* label;
    int (*write)(char*, size_t);
    std::string text;
  } cases[] = {
      {"-255 in radix 10", [](char* b, size_t n) { return _itoa_safe(-255, b, n, 10); }, "-255"},
      {"-255 in radix 16 is its 32-bit pattern",
       [](char* b, size_t n) { return _itoa_safe(-255, b, n, 16); }, "ffffff01"},
      {"0", [](char* b, size_t n) { return _itoa_safe(0, b, n, 10); }, "0"},
      {"one digit needs only 2 bytes", [](char* b, size_t n) { return _itoa_safe(5, b, n, 10); },
       "5"},
      {"int minimum", [](char* b, size_t n) { return _itoa_safe(INT_MIN, b, n, 10); },
       "-2147483648"},
      {"int minimum in radix 2", [](char* b, size_t n) { return _itoa_safe(INT_MIN, b, n, 2); },
       "1" + std::string(31, '0')},
      {"int maximum in radix 36", [](char* b, size_t n) { return _itoa_safe(INT_MAX, b, n, 36); },
       "zik0zj"},
      {"long minimum", [](char* b, size_t n) { return _ltoa_safe(LONG_MIN, b, n, 10); },
       "-9223372036854775808"},
      {"long -1 in radix 16 is its 64-bit pattern",
       [](char* b, size_t n) { return _ltoa_safe(-1L, b, n, 16); }, "ffffffffffffffff"},
      {"unsigned long maximum", [](char* b, size_t n) { return _ultoa_safe(ULONG_MAX, b, n, 10); },
       "18446744073709551615"},
      {"unsigned long maximum in radix 2",
       [](char* b, size_t n) { return _ultoa_safe(ULONG_MAX, b, n, 2); }, std::string(64, '1')},
      {"long long minimum", [](char* b, size_t n) { return _i64toa_safe(LLONG_MIN, b, n, 10); },
       "-9223372036854775808"},
      {"long long -1 in radix 8", [](char* b, size_t n) { return _i64toa_safe(-1LL, b, n, 8); },
       "1777777777777777777777"},
      {"2^32", [](char* b, size_t n) { return _ui64toa_safe(1ULL << 32, b, n, 10); }, "4294967296"},
      {"2^64 - 1 in radix 36",
       [](char* b, size_t n) { return _ui64toa_safe(ULLONG_MAX, b, n, 36); }, "3w5e11264sgsf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectWrites(c.write, c.text);
  }
}

// What each routine must write: the signed text in radix 10, the unsigned pattern of the value's
// own width in every other radix.
template <typename Value>
std::string Expected(Value value, int radix) {
  char text[80];
  std::to_chars_result end;
  if (radix == 10 || std::is_unsigned_v<Value>)
    end = std::to_chars(text, text + sizeof text, value, radix);
  else
    end = std::to_chars(text, text + sizeof text, std::make_unsigned_t<Value>(value), radix);
  return std::string(text, end.ptr);
}

template <typename Value>
void ExpectEveryRadix(int (*routine)(Value, char*, size_t, int)) {
  const Value values[] = {0,
                          1,
                          35,
                          36,
                          std::numeric_limits<Value>::max(),
                          std::numeric_limits<Value>::min(),
                          static_cast<Value>(std::numeric_limits<Value>::min() + 1),
                          static_cast<Value>(-1)};
  for (int radix = 2; radix <= 36; ++radix) {
    for (Value value : values) {
      SCOPED_TRACE("radix " + std::to_string(radix) + ", value " + std::to_string(value));
      std::string text = Expected(value, radix);
      auto exact = Poisoned(text.size() + 1);
      ASSERT_EQ(routine(value, exact.data(), exact.size(), radix), SAFE_OK);
      EXPECT_EQ(Image(exact), text + '\0');
      auto short_by_one = Poisoned(text.size());
      EXPECT_EQ(routine(value, short_by_one.data(), short_by_one.size(), radix), SAFE_TOO_SMALL);
      EXPECT_EQ(short_by_one[0], '\0');
    }
  }
}

TEST(NumberToText, EveryRadixAndTheExtremesOfEachType) {
  ExpectEveryRadix<int>(_itoa_safe);
  ExpectEveryRadix<long>(_ltoa_safe);
  ExpectEveryRadix<unsigned long>(_ultoa_safe);
  ExpectEveryRadix<long long>(_i64toa_safe);
  ExpectEveryRadix<unsigned long long>(_ui64toa_safe);
}

TEST(NumberToText, RefusedArgumentsLeaveTheBufferUntouched) {
  struct {
    const char* label;
    int radix;
  } radices[] = {{"radix 1", 1}, {"radix 37", 37}, {"radix 0", 0}, {"radix -10", -10}};
  for (const auto& r : radices) {
    SCOPED_TRACE(r.label);
    auto buffer = Poisoned(8);
    EXPECT_EQ(_itoa_safe(5, buffer.data(), buffer.size(), r.radix), SAFE_BAD_ARGUMENT);
    EXPECT_EQ(_ltoa_safe(5, buffer.data(), buffer.size(), r.radix), SAFE_BAD_ARGUMENT);
    EXPECT_EQ(_ultoa_safe(5, buffer.data(), buffer.size(), r.radix), SAFE_BAD_ARGUMENT);
    EXPECT_EQ(_i64toa_safe(5, buffer.data(), buffer.size(), r.radix), SAFE_BAD_ARGUMENT);
    EXPECT_EQ(_ui64toa_safe(5, buffer.data(), buffer.size(), r.radix), SAFE_BAD_ARGUMENT);
    EXPECT_EQ(Image(buffer), "########");
  }
  EXPECT_EQ(_itoa_safe(5, nullptr, 8, 10), SAFE_BAD_ARGUMENT);
  EXPECT_EQ(_ui64toa_safe(5, nullptr, 8, 10), SAFE_BAD_ARGUMENT);
}

TEST(NumberToText, SizeZeroIsTooSmallAndNeverWritten) {
  auto buffer = Poisoned(1);
  EXPECT_EQ(_itoa_safe(5, buffer.data(), 0, 10), SAFE_TOO_SMALL);
  EXPECT_EQ(_ui64toa_safe(0, buffer.data(), 0, 10), SAFE_TOO_SMALL);
  EXPECT_EQ(Image(buffer), "#");
}

}  // namespace
