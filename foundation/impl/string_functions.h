// Small text helpers of the string builders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktfoundation {
namespace impl {

// vsnprintf into the buffer; answers its result.
int KTStrSNPrintf_np(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// ASCII case mapping of n units in place (nothing for n <= 0); never the C locale's, which the
// embedding browser may change.
void KTStrToLower_np(uint16_t* units, int32_t n);
void KTStrToUpper_np(uint16_t* units, int32_t n);

// The length of the well-formed UTF-8 sequence of more than one byte at `bytes` (of which
// `available` may be read), 0 when there is none there, by the decoder's rule
// (util::UTF8::Sequence). A sequence read from NUL-terminated text never reaches past the NUL.
size_t KTUTF8SequenceLength(const unsigned char* bytes, size_t available);

}  // namespace impl
}  // namespace ktfoundation
