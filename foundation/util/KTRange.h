// A range of a string, list or byte block.
#pragma once

#include <cstdint>

namespace ktfoundation {
namespace util {

struct KTRange {
  // The location of the result of a search that found nothing.
  static constexpr uint64_t kNotFound = UINT64_MAX;

  constexpr KTRange() : location(0), length(0) {}
  constexpr KTRange(uint64_t location_, uint64_t length_) : location(location_), length(length_) {}

  // Valid for a sequence of n elements: location <= n and n - location >= length, unsigned.
  constexpr bool IsValidFor(uint64_t n) const { return location <= n && n - location >= length; }
  constexpr bool IsFound() const { return location != kNotFound; }
  constexpr uint64_t End() const { return location + length; }

  static constexpr KTRange NotFound() { return KTRange(kNotFound, 0); }

  constexpr bool operator==(const KTRange& other) const {
    return location == other.location && length == other.length;
  }
  constexpr bool operator!=(const KTRange& other) const { return !(*this == other); }

  uint64_t location;
  uint64_t length;
};

}  // namespace util
}  // namespace ktfoundation
