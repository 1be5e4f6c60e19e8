// A size the host gives as floating point, as the whole number the browser and the engine take.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qorl::tavhtmlengine::util {

// Truncated toward zero; what no size can be (negative, not a number) is 0, and what no size_t
// holds is its largest value.
inline size_t SizeFromDouble(double value) {
  if (!(value > 0)) return 0;
  if (value >= static_cast<double>(SIZE_MAX)) return SIZE_MAX;
  return static_cast<size_t>(value);
}

}  // namespace qorl::tavhtmlengine::util
