#include "foundation/util/IKTEncoding.h"

#include <cstdint>

#include "foundation/base/KTStaticInstance.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/util/ASCII.h"
#include "foundation/util/ISO_Latin_1.h"
#include "foundation/util/UTF16.h"
#include "foundation/util/UTF16_Flipped.h"
#include "foundation/util/UTF8.h"

namespace ktfoundation {
namespace util {

size_t IKTEncoding::EncodePreflight(const uint16_t* units, size_t count, unsigned char lossByte) {
  size_t produced = 0;
  Encode(units, count, lossByte, nullptr, SIZE_MAX, produced);
  return produced;
}

size_t IKTEncoding::DecodePreflight(const unsigned char* bytes, size_t length) {
  size_t produced = 0;
  Decode(bytes, length, nullptr, SIZE_MAX, produced);
  return produced;
}

void IKTEncoding::Describe(data::IKTStringAppender& out) { out.Append(GetName()); }

IKTEncoding* IKTEncoding::ASCII() { return base::KTStaticInstance<util::ASCII>(); }
IKTEncoding* IKTEncoding::ISO_Latin_1() { return base::KTStaticInstance<util::ISO_Latin_1>(); }
IKTEncoding* IKTEncoding::UTF8() { return base::KTStaticInstance<util::UTF8>(); }
IKTEncoding* IKTEncoding::UTF16() { return base::KTStaticInstance<util::UTF16>(); }
IKTEncoding* IKTEncoding::UTF16LE() { return UTF16(); }
IKTEncoding* IKTEncoding::UTF16BE() { return base::KTStaticInstance<UTF16_Flipped>(); }

}  // namespace util
}  // namespace ktfoundation
