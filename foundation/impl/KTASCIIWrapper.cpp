#include "foundation/impl/KTASCIIWrapper.h"

#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace impl {

using base::KTAssert;

namespace {
int32_t TextLength(const char* text) {
  KTAssert::CheckNotNull(text);
  const size_t length = strlen(text);
  if (length > static_cast<size_t>(INT32_MAX)) base::KTOutOfMemory::Throw();
  return static_cast<int32_t>(length);
}
}  // namespace

KTASCIIWrapper::KTASCIIWrapper(const char* text) : text_(text), length_(TextLength(text)) {}

uint16_t KTASCIIWrapper::Get(int32_t index) {
  KTAssert::CheckIndex(index, length_);
  return static_cast<unsigned char>(text_[index]);
}

void KTASCIIWrapper::Get(uint16_t* buffer, util::KTRange range) {
  KTAssert::CheckRange(range, length_);
  KTAssert::CheckBlock(buffer, range.length);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text_) + range.location;
  for (uint64_t i = 0; i < range.length; ++i) buffer[i] = bytes[i];
}

size_t KTASCIIWrapper::GetBytes(util::KTRange range, util::IKTEncoding* encoding,
                                unsigned char lossByte, unsigned char* buffer, size_t bufferLength,
                                size_t& used) {
  if (encoding == nullptr || !encoding->IsASCIISuperset()) {
    return IKTString::GetBytes(range, encoding, lossByte, buffer, bufferLength, used);
  }
  KTAssert::CheckRange(range, length_);
  KTAssert::CheckBlock(buffer, bufferLength);
  if (buffer == nullptr) {
    used = range.length;
    return used;
  }
  used = bufferLength < range.length ? bufferLength : range.length;
  memcpy(buffer, text_ + range.location, used);
  return used;
}

const char* KTASCIIWrapper::CString(util::IKTEncoding* encoding) {
  KTAssert::CheckNotNull(encoding);
  return encoding->IsASCIISuperset() ? text_ : IKTString::CString(encoding);
}

bool KTASCIIWrapper::Equals(IKTType* other) {
  if (other == this) return true;
  KTASCIIWrapper* wrapper = dynamic_cast<KTASCIIWrapper*>(other);
  if (wrapper != nullptr) {
    return length_ == wrapper->length_ &&
           memcmp(text_, wrapper->text_, static_cast<size_t>(length_)) == 0;
  }
  return IKTString::Equals(other);
}

uint32_t KTASCIIWrapper::Hash() {
  return HashBytes(reinterpret_cast<const unsigned char*>(text_), length_);
}

}  // namespace impl
}  // namespace ktfoundation
