// A string over 8-bit text it neither copies nor owns; each byte is one unit.
#pragma once

#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace impl {

class KTASCIIWrapper : public data::IKTString {
 public:
  // Over NUL-terminated text that outlives the wrapper.
  explicit KTASCIIWrapper(const char* text);

  int32_t Length() override { return length_; }
  uint16_t Get(int32_t index) override;
  void Get(uint16_t* buffer, util::KTRange range) override;
  const uint16_t* CharactersPtrNoCopy() override { return nullptr; }
  size_t GetBytes(util::KTRange range, util::IKTEncoding* encoding, unsigned char lossByte,
                  unsigned char* buffer, size_t bufferLength, size_t& used) override;
  const char* CString(util::IKTEncoding* encoding) override;
  // The wrapped text itself.
  const char* UTF8String() override { return text_; }
  bool Equals(IKTType* other) override;
  // Not cached.
  uint32_t Hash() override;

  using data::IKTString::Get;

  const char* Text() const { return text_; }

 protected:
  KTASCIIWrapper(const char* text, int32_t length) : text_(text), length_(length) {}

 private:
  const char* text_;
  int32_t length_;
};

}  // namespace impl
}  // namespace ktfoundation
