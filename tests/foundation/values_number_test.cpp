// Booleans, null and numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using data::IKTNumber;
using testing_support::PoolTest;
using testing_support::Text;

// Checks booleans, null and numbers, above all the rule that numbers of different kinds can be
// equal and must then hash equally, since maps rely on it. Each number is signed, unsigned or
// floating, and the factory chosen does not always settle the kind: a double zero becomes an
// integer. Many cases sit at the edges, where a value stops fitting in 32 bits, in 64 bits or
// exactly in a double.
class NumberTest : public PoolTest {};

TEST_F(NumberTest, BooleansAndNull) {
  EXPECT_EQ(data::IKTBool::Bool(true), data::IKTBool::True());
  EXPECT_EQ(data::IKTBool::Bool(false), data::IKTBool::False());
  EXPECT_TRUE(data::IKTBool::True()->BoolValue());
  EXPECT_FALSE(data::IKTBool::False()->BoolValue());
  EXPECT_EQ(Text(data::IKTBool::True()->ToString()), "true");
  EXPECT_EQ(Text(data::IKTBool::False()->ToString()), "false");
  EXPECT_EQ(Text(data::IKTNull::Null()->ToString()), "null");
  EXPECT_EQ(data::IKTNull::Null(), data::IKTNull::Null());
  // The shared null and boolean objects report the same fixed count as the cached numbers below.
  EXPECT_EQ(data::IKTNull::Null()->RetainCount(), 666);
  EXPECT_EQ(data::IKTBool::True()->RetainCount(), 666);
  EXPECT_FALSE(data::IKTBool::True()->Equals(data::IKTBool::False()));
}

TEST_F(NumberTest, SmallNumbersAreCachedAndImmortal) {
  // The checks mark out the cache: -1 and 9 come back as the same object, while -2 and 10 give a
  // new one on each call. Cached numbers report a fixed retain count, a new one starts at 1.
  EXPECT_EQ(IKTNumber::Int(5), IKTNumber::Int(5));
  EXPECT_NE(IKTNumber::Int(10), IKTNumber::Int(10));
  EXPECT_EQ(IKTNumber::Int(-1), IKTNumber::Long(-1));
  EXPECT_NE(IKTNumber::Int(-2), IKTNumber::Int(-2));
  EXPECT_EQ(IKTNumber::Uint(9), IKTNumber::Ulong(9));
  EXPECT_NE(IKTNumber::Uint(10), IKTNumber::Uint(10));
  EXPECT_EQ(IKTNumber::Zero(), IKTNumber::Int(0));
  EXPECT_EQ(IKTNumber::Int(7)->RetainCount(), 666);
  EXPECT_EQ(IKTNumber::CreateInt(1000)->RetainCount(), 1);
  IKTNumber::CreateInt(3)->Release();  // harmless on a cached number
  // Both double zeros become the cached integer zero, so the sign of -0.0 is lost.
  EXPECT_EQ(IKTNumber::Double(0.0), IKTNumber::Zero());
  EXPECT_EQ(IKTNumber::Double(-0.0), IKTNumber::Zero());
  EXPECT_TRUE(IKTNumber::Double(-0.0)->IsInt());
  EXPECT_TRUE(IKTNumber::Double(NAN)->IsFloat());
}

TEST_F(NumberTest, KindsAndWidths) {
  struct Case {
    IKTNumber* number;
    bool isInt, isUint, isFloat, is64;
  };
  // For integers the value decides the width, not the factory. 2^31 is one too many for a signed
  // 32-bit integer while -2^31 just fits, and 2^32 - 1 is the last unsigned value that fits.
  const Case cases[] = {
      {IKTNumber::Long(int64_t{1} << 31), true, false, false, true},
      {IKTNumber::Long(-(int64_t{1} << 31)), true, false, false, false},
      {IKTNumber::Ulong(uint64_t{1} << 32), false, true, false, true},
      {IKTNumber::Ulong((uint64_t{1} << 32) - 1), false, true, false, false},
      {IKTNumber::Double(1.5), false, false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.number->IsInt(), c.isInt) << Text(c.number->ToString());
    EXPECT_EQ(c.number->IsUint(), c.isUint) << Text(c.number->ToString());
    EXPECT_EQ(c.number->IsFloat(), c.isFloat) << Text(c.number->ToString());
    EXPECT_EQ(c.number->Is64Bit(), c.is64) << Text(c.number->ToString());
  }
}

TEST_F(NumberTest, EqualNumbersHashEqually) {
  struct Case {
    IKTNumber* a;
    IKTNumber* b;
    bool equal;
  };
  // NaN equals NaN here, whatever its sign and unlike in plain C++; otherwise a NaN key could
  // never be found again in a map.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Int(-1) equals the unsigned ~0 because their 64 bits are the same, yet neither equals the
  // double 2^64. Converting 2^53 + 1 to double would round it to 2^53, so comparing both sides as
  // doubles would wrongly call that pair equal.
  const Case cases[] = {
      {IKTNumber::Int(3), IKTNumber::Double(3.0), true},
      {IKTNumber::Int(-5), IKTNumber::Double(-5.0), true},
      {IKTNumber::Int(-1), IKTNumber::Ulong(~0ULL), true},
      {IKTNumber::Long(int64_t{1} << 40), IKTNumber::Double(1099511627776.0), true},
      {IKTNumber::Long(5000000000LL), IKTNumber::Double(5000000000.0), true},
      {IKTNumber::Ulong(uint64_t{1} << 63), IKTNumber::Double(9223372036854775808.0), true},
      {IKTNumber::Double(nan), IKTNumber::Double(-nan), true},
      {IKTNumber::Double(INFINITY), IKTNumber::Double(INFINITY), true},
      {IKTNumber::Uint(7), IKTNumber::Ulong(7), true},
      {IKTNumber::Double(nan), IKTNumber::Double(1.0), false},
      {IKTNumber::Int(3), IKTNumber::Double(3.5), false},
      {IKTNumber::Uint(1), IKTNumber::Ulong(2), false},
      // An integer and a double are equal only when the double holds the integer exactly.
      {IKTNumber::Long((int64_t{1} << 53) + 1), IKTNumber::Double(9007199254740992.0), false},
      {IKTNumber::Long(int64_t{1} << 53), IKTNumber::Double(9007199254740992.0), true},
      {IKTNumber::Ulong(~0ULL), IKTNumber::Double(18446744073709551616.0), false},
      {IKTNumber::Int(-1), IKTNumber::Double(18446744073709551616.0), false},
      {IKTNumber::Long(INT64_MIN), IKTNumber::Double(-9223372036854775808.0), true},
  };
  for (const Case& c : cases) {
    const std::string what = Text(c.a->ToString()) + " vs " + Text(c.b->ToString());
    EXPECT_EQ(c.a->Equals(c.b), c.equal) << what;
    EXPECT_EQ(c.b->Equals(c.a), c.equal) << what;
    // Unequal numbers may share a hash, as 5 and -5 do, so only equal pairs are compared.
    if (c.equal) {
      EXPECT_EQ(c.a->Hash(), c.b->Hash()) << what;
    }
  }
  EXPECT_FALSE(IKTNumber::Int(1)->Equals(data::IKTBool::True()));
  EXPECT_FALSE(IKTNumber::Int(1)->Equals(nullptr));
}

// Numbers near the edges of what a double holds exactly, in every kind: whichever two are equal
// hash equally, so that a map finds a key wherever equality does.
TEST_F(NumberTest, EveryEqualPairHashesEquallyAndFindsItsKey) {
  // Up to 2^53 a double holds every integer; 2^53 + 1 is the first one it has to round.
  const int64_t two53 = int64_t{1} << 53;
  std::vector<IKTNumber*> numbers;
  for (const int64_t value : {int64_t{0}, int64_t{-1}, int64_t{5}, int64_t{-5}, two53 - 1, two53,
                              two53 + 1, two53 + 2, -two53 - 1, int64_t{1} << 62, INT64_MAX,
                              INT64_MIN, int64_t{4294967295}, int64_t{4294967296}}) {
    numbers.push_back(IKTNumber::Long(value));
    // The cast keeps the bits, so -1 turns into 2^64 - 1 and still equals its signed twin.
    numbers.push_back(IKTNumber::Ulong(static_cast<uint64_t>(value)));
    // The cast may round: INT64_MAX becomes 2^63, so this double is not equal to the integer it
    // was made from.
    numbers.push_back(IKTNumber::Double(static_cast<double>(value)));
  }
  // 18446744073709549568 is 2^64 - 2048, the largest double below 2^64 and so the last one that
  // fits in an unsigned 64-bit integer.
  for (const double value : {0.5, -2.5, 9223372036854775808.0, 18446744073709551616.0,
                             18446744073709549568.0, 1e300, -HUGE_VAL, std::nan("")}) {
    numbers.push_back(IKTNumber::Double(value));
  }
  for (IKTNumber* a : numbers) {
    // Each number gets a map in which it is the only key. Every number equal to it must then find
    // the entry, which takes both a matching hash and Equals.
    data::IKTMutableMap* map = data::IKTMutableMap::Map(0);
    map->Set(a, data::IKTBool::True());
    for (IKTNumber* b : numbers) {
      const std::string what = Text(a->ToString()) + " vs " + Text(b->ToString());
      // Equality must not depend on which side is asked.
      ASSERT_EQ(a->Equals(b), b->Equals(a)) << what;
      if (!a->Equals(b)) continue;
      EXPECT_EQ(a->Hash(), b->Hash()) << what;
      EXPECT_EQ(map->Get(b), data::IKTBool::True()) << what;
    }
  }
}

TEST_F(NumberTest, Hashes) {
  EXPECT_EQ(IKTNumber::Int(5)->Hash(), 5u);
  EXPECT_EQ(IKTNumber::Int(-5)->Hash(), 5u);
  EXPECT_EQ(IKTNumber::Double(5.0)->Hash(), 5u);
  // The hash is the whole part plus the fraction scaled to 32 bits: 0.5 * 4294967295 is cut to
  // 2147483647, and adding 2 gives 2147483649. The sign is dropped, except that the two infinities
  // must differ.
  EXPECT_EQ(IKTNumber::Double(2.5)->Hash(), 2u + static_cast<uint32_t>(0.5 * 4294967295.0));
  EXPECT_EQ(IKTNumber::Double(-2.5)->Hash(), IKTNumber::Double(2.5)->Hash());
  EXPECT_NE(IKTNumber::Double(INFINITY)->Hash(), IKTNumber::Double(-INFINITY)->Hash());
}

TEST_F(NumberTest, AccessorsAndTexts) {
  IKTNumber* big = IKTNumber::Ulong(~0ULL);
  EXPECT_EQ(Text(big->ToString()), "18446744073709551615");
  // The same 64 bits read as signed give -1.
  EXPECT_EQ(big->LongValue(), -1);
  EXPECT_EQ(big->IntValue(), -1);
  EXPECT_EQ(Text(IKTNumber::Int(-7)->ToString()), "-7");
  EXPECT_EQ(Text(IKTNumber::Double(1.5)->ToString()), "1.500000");
  // The sign of a NaN is not printed, although printf may show "-nan" for such a value.
  EXPECT_EQ(Text(IKTNumber::Double(-NAN)->ToString()), "nan");
  IKTNumber* real = IKTNumber::Double(-3.75);
  // Conversion cuts towards zero, so -3.75 gives -3 and not -4.
  EXPECT_EQ(real->IntValue(), -3);
  EXPECT_EQ(real->LongValue(), -3);
  // 1e19 is above INT64_MAX but below 2^64, so the unsigned accessor returns it exactly.
  EXPECT_EQ(IKTNumber::Double(1e19)->UlongValue(), 10000000000000000000ULL);
  // Casting a double that is out of range is undefined in C++, so the accessors need defined
  // results of their own: too large a value gives the maximum, and NaN gives 0.
  EXPECT_EQ(IKTNumber::Double(1e300)->LongValue(), INT64_MAX);
  EXPECT_EQ(IKTNumber::Double(NAN)->IntValue(), 0);
  EXPECT_EQ(IKTNumber::Int(-2)->UlongValue(), ~0ULL - 1);
  // This value does not fit in a signed 32-bit integer; read as one it would come out as
  // -1294967296.
  EXPECT_DOUBLE_EQ(IKTNumber::Uint(3000000000U)->DoubleValue(), 3e9);

  EXPECT_EQ(Text(IKTNumber::ToString(-3)), "-3");
  EXPECT_EQ(Text(IKTNumber::ToString(3000000000U)), "3000000000");
  EXPECT_EQ(Text(IKTNumber::ToString(-(int64_t{1} << 40))), "-1099511627776");
  EXPECT_EQ(Text(IKTNumber::ToString(~uint64_t{0})), "18446744073709551615");
  EXPECT_EQ(Text(IKTNumber::ToString(0.25)), "0.250000");
  // Written out in full with six decimals, 1e300 would take 308 characters.
  EXPECT_EQ(Text(IKTNumber::ToString(1e300)).size(), 31u) << "cut at 31 characters";
}

}  // namespace
}  // namespace ktfoundation
