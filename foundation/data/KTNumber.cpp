// The numbers: factories, caches, equality, hashes and texts.
#include <cmath>
#include <cstdio>

#include "foundation/base/KTMemory.h"
#include "foundation/data/Double.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/data/Int.h"
#include "foundation/data/Uint.h"
#include "foundation/impl/string_functions.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace data {

using base::KTRef;

namespace {

// The small-number caches are constant-initialised, so that they exist before any static
// initialiser of any file asks for a number; the unions keep them from ever being destroyed.
union IntCache {
  constexpr IntCache()
      : values{Int(-1, base::immortal), Int(0, base::immortal), Int(1, base::immortal),
               Int(2, base::immortal),  Int(3, base::immortal), Int(4, base::immortal),
               Int(5, base::immortal),  Int(6, base::immortal), Int(7, base::immortal),
               Int(8, base::immortal),  Int(9, base::immortal)} {}
  ~IntCache() {}
  Int values[11];
};

union UintCache {
  constexpr UintCache()
      : values{Uint(0, base::immortal), Uint(1, base::immortal), Uint(2, base::immortal),
               Uint(3, base::immortal), Uint(4, base::immortal), Uint(5, base::immortal),
               Uint(6, base::immortal), Uint(7, base::immortal), Uint(8, base::immortal),
               Uint(9, base::immortal)} {}
  ~UintCache() {}
  Uint values[10];
};

// Checked by the compiler: a cache that needed a dynamic initialiser would not build.
#if defined(__clang__)
#define KT_CONSTANT_INITIALISED [[clang::require_constant_initialization]]
#else
#define KT_CONSTANT_INITIALISED __constinit
#endif
KT_CONSTANT_INITIALISED IntCache gIntCache;
KT_CONSTANT_INITIALISED UintCache gUintCache;
#undef KT_CONSTANT_INITIALISED

constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;
constexpr double kHashModulus = 4294967295.0;

IKTString* AsciiString(const char* text, int length) {
  return IKTString::String(text, static_cast<size_t>(length), util::IKTEncoding::ASCII());
}

// snprintf answers the length it wanted; the text itself stops at the buffer.
int Clamp(int produced, size_t size) {
  if (produced < 0) return 0;
  return produced < static_cast<int>(size) ? produced : static_cast<int>(size) - 1;
}

}  // namespace

Int* Int::New(int64_t value) {
  if (value >= -1 && value <= 9) return &gIntCache.values[value + 1];
  return new Int(value);
}

Uint* Uint::New(uint64_t value) {
  if (value <= 9) return &gUintCache.values[value];
  return new Uint(value);
}

namespace {
// An integer and a double are equal when the double holds exactly the integer's value. Going
// through the integer's nearest double instead would make 2^53 + 1 equal to 2^53 and so to a
// number it is not equal to, which no hash can follow.
bool EqualsExactly(IKTNumber* integer, double value) {
  if (!(std::trunc(value) == value)) return false;  // fractions, infinities and NaN
  if (integer->IsInt()) {
    return value >= -kTwo63 && value < kTwo63 &&
           static_cast<int64_t>(value) == integer->LongValue();
  }
  return value >= 0 && value < kTwo64 && static_cast<uint64_t>(value) == integer->UlongValue();
}
}  // namespace

bool IKTNumber::Equals(IKTType* other) {
  if (other == this) return true;
  IKTNumber* number = dynamic_cast<IKTNumber*>(other);
  if (number == nullptr) return false;
  if (IsFloat() && number->IsFloat()) {
    const double a = DoubleValue();
    const double b = number->DoubleValue();
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b;
  }
  if (IsFloat()) return EqualsExactly(number, DoubleValue());
  if (number->IsFloat()) return EqualsExactly(this, number->DoubleValue());
  if (IsInt() || number->IsInt()) return LongValue() == number->LongValue();
  return UlongValue() == number->UlongValue();
}

uint32_t IKTNumber::HashInteger(int64_t value) {
  const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(value));
  return value >= 0 ? low : 0u - low;
}

IKTNumber* IKTNumber::Zero() { return &gIntCache.values[1]; }

IKTNumber* IKTNumber::Int(int32_t value) { return CreateInt(value).AutoRelease(); }
IKTNumber* IKTNumber::Long(int64_t value) { return CreateLong(value).AutoRelease(); }
IKTNumber* IKTNumber::Uint(uint32_t value) { return CreateUint(value).AutoRelease(); }
IKTNumber* IKTNumber::Ulong(uint64_t value) { return CreateUlong(value).AutoRelease(); }
IKTNumber* IKTNumber::Double(double value) { return CreateDouble(value).AutoRelease(); }

KTRef<IKTNumber> IKTNumber::CreateInt(int32_t value) {
  return KTRef<IKTNumber>::Adopt(data::Int::New(value));
}

KTRef<IKTNumber> IKTNumber::CreateLong(int64_t value) {
  return KTRef<IKTNumber>::Adopt(data::Int::New(value));
}

KTRef<IKTNumber> IKTNumber::CreateUint(uint32_t value) {
  return KTRef<IKTNumber>::Adopt(data::Uint::New(value));
}

KTRef<IKTNumber> IKTNumber::CreateUlong(uint64_t value) {
  return KTRef<IKTNumber>::Adopt(data::Uint::New(value));
}

KTRef<IKTNumber> IKTNumber::CreateDouble(double value) {
  if (value == 0.0) return KTRef<IKTNumber>::Adopt(Zero());
  return KTRef<IKTNumber>::Adopt(new data::Double(value));
}

IKTString* IKTNumber::ToString(int32_t value) {
  char text[32];
  return AsciiString(text,
                     Clamp(impl::KTStrSNPrintf_np(text, sizeof(text), "%d", value), sizeof(text)));
}

IKTString* IKTNumber::ToString(uint32_t value) {
  char text[32];
  return AsciiString(text,
                     Clamp(impl::KTStrSNPrintf_np(text, sizeof(text), "%u", value), sizeof(text)));
}

IKTString* IKTNumber::ToString(int64_t value) {
  char text[32];
  return AsciiString(
      text, Clamp(impl::KTStrSNPrintf_np(text, sizeof(text), "%lld", static_cast<long long>(value)),
                  sizeof(text)));
}

IKTString* IKTNumber::ToString(uint64_t value) {
  char text[32];
  return AsciiString(text, Clamp(impl::KTStrSNPrintf_np(text, sizeof(text), "%llu",
                                                        static_cast<unsigned long long>(value)),
                                 sizeof(text)));
}

IKTString* IKTNumber::ToString(double value) {
  char text[32];
  // Whatever its sign bit, a NaN reads "nan".
  if (std::isnan(value)) value = std::fabs(value);
  return AsciiString(text,
                     Clamp(impl::KTStrSNPrintf_np(text, sizeof(text), "%f", value), sizeof(text)));
}

void Int::Describe(IKTStringAppender& out) {
  char text[32];
  const int n =
      Clamp(impl::KTStrSNPrintf_np(text, sizeof(text), "%lld", static_cast<long long>(value_)),
            sizeof(text));
  out.AppendAscii(text, static_cast<size_t>(n));
}

void Uint::Describe(IKTStringAppender& out) {
  char text[32];
  const int n = Clamp(
      impl::KTStrSNPrintf_np(text, sizeof(text), "%llu", static_cast<unsigned long long>(value_)),
      sizeof(text));
  out.AppendAscii(text, static_cast<size_t>(n));
}

int32_t Double::IntValue() {
  if (std::isnan(value_)) return 0;
  if (value_ >= 2147483648.0) return INT32_MAX;
  if (value_ <= -2147483649.0) return INT32_MIN;
  return static_cast<int32_t>(value_);
}

uint32_t Double::UintValue() { return static_cast<uint32_t>(static_cast<uint64_t>(LongValue())); }

int64_t Double::LongValue() {
  if (std::isnan(value_)) return 0;
  if (value_ >= kTwo63) return INT64_MAX;
  if (value_ < -kTwo63) return INT64_MIN;
  return static_cast<int64_t>(value_);
}

uint64_t Double::UlongValue() {
  if (std::isnan(value_)) return 0;
  if (value_ >= kTwo64) return UINT64_MAX;
  if (value_ >= kTwo63) return static_cast<uint64_t>(value_ - kTwo63) | (uint64_t{1} << 63);
  // Negative values wrap as their signed form does.
  return static_cast<uint64_t>(LongValue());
}

uint32_t Double::Hash() {
  if (std::isnan(value_)) return 0x7FF80000u;
  if (std::isinf(value_)) return value_ > 0 ? 0x7FF00000u : 0xFFF00000u;
  const double integral = std::trunc(value_);
  if (integral == value_) {
    // The hash of the integer this double equals.
    if (value_ >= -kTwo63 && value_ < kTwo63) return HashInteger(static_cast<int64_t>(value_));
    if (value_ >= kTwo63 && value_ < kTwo64) {
      return HashInteger(static_cast<int64_t>(static_cast<uint64_t>(value_)));
    }
  }
  const double x = std::fabs(value_);
  const double i = std::floor(x);
  const int64_t whole = static_cast<int64_t>(std::trunc(std::fmod(i, kHashModulus)));
  const int64_t fraction = static_cast<int64_t>(std::trunc((x - i) * kHashModulus));
  return static_cast<uint32_t>(static_cast<uint64_t>(whole + fraction));
}

void Double::Describe(IKTStringAppender& out) { out.AppendFormat("%f", value_); }

}  // namespace data
}  // namespace ktfoundation
