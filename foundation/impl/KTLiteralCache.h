// Immortal strings for texts that live for the whole run, one per text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace impl {

// The immortal literal for the `length` bytes at `text`, the same object every time. The text must
// stay valid and unchanged for the rest of the process and have the same byte (normally its NUL)
// right after those bytes. At most 768 distinct literals exist; asking for one more ends the
// process.
data::IKTString* KTStringMakeLiteral(const char* text, size_t length);
// The number of literals made so far.
int32_t KTStringLiteralCount();

}  // namespace impl
}  // namespace ktfoundation

// The literal of a string literal, looked up once per place of use.
#define KTSTR(text)                                                           \
  ([]() -> ::ktfoundation::data::IKTString* {                                 \
    static ::ktfoundation::data::IKTString* const literal =                   \
        ::ktfoundation::impl::KTStringMakeLiteral("" text, sizeof(text) - 1); \
    return literal;                                                           \
  }())
