// Signed and unsigned integers up to 64 bits and doubles.
#pragma once

#include <cstdint>

#include "foundation/base/IKTType.h"
#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace data {

class IKTString;

// Every number is exactly one kind: IsInt, IsUint or IsFloat. Equal numbers hash equally, whatever
// their kinds. The numbers -1 to 9 (unsigned 0 to 9) are cached immortal objects.
class IKTNumber : public IKTType {
 public:
  // Floats compare as doubles (two NaNs are equal), else signed when either side is signed, else
  // unsigned.
  bool Equals(IKTType* other) override;

  virtual int32_t IntValue() = 0;
  virtual uint32_t UintValue() = 0;
  virtual int64_t LongValue() = 0;
  virtual uint64_t UlongValue() = 0;
  virtual double DoubleValue() = 0;
  virtual bool IsInt() = 0;
  virtual bool IsUint() = 0;
  virtual bool IsFloat() = 0;
  virtual bool Is64Bit() = 0;

  // The cached 0 itself.
  static IKTNumber* Zero();
  static IKTNumber* Int(int32_t value);
  static IKTNumber* Long(int64_t value);
  static base::KTRef<IKTNumber> CreateInt(int32_t value);
  static base::KTRef<IKTNumber> CreateLong(int64_t value);
  static IKTNumber* Uint(uint32_t value);
  static IKTNumber* Ulong(uint64_t value);
  static base::KTRef<IKTNumber> CreateUint(uint32_t value);
  static base::KTRef<IKTNumber> CreateUlong(uint64_t value);
  // 0.0 and -0.0 give the cached integer 0.
  static IKTNumber* Double(double value);
  static base::KTRef<IKTNumber> CreateDouble(double value);

  // "%d", "%u", "%lld", "%llu" and "%f", at most 31 characters.
  static IKTString* ToString(int32_t value);
  static IKTString* ToString(uint32_t value);
  static IKTString* ToString(int64_t value);
  static IKTString* ToString(uint64_t value);
  static IKTString* ToString(double value);
  using IKTType::ToString;

  // The hash of an integer taken as signed 64 bits: its magnitude's low 32 bits.
  static uint32_t HashInteger(int64_t value);

 protected:
  IKTNumber() {}
  constexpr explicit IKTNumber(base::immortal_t tag) : IKTType(tag) {}
};

}  // namespace data
}  // namespace ktfoundation
