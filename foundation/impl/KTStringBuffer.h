// A fixed window of units read from a string that does not store UTF-16.
#pragma once

#include <cstdint>

namespace ktfoundation {
namespace impl {

template <int N>
struct KTStringBufferT {
  static constexpr int kSize = N;
  uint16_t units[N];
};

}  // namespace impl
}  // namespace ktfoundation
