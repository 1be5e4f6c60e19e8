// RapidJSON's compact writer with the one change JSON needs for doubles that are not numbers.
#pragma once

#include <rapidjson/writer.h>

#include <cmath>

namespace ktfoundation {
namespace util {

// The document's Accept reaches Double through the handler's static type, so hiding the base's
// is enough.
template <typename OutputStream>
class Writer : public rapidjson::Writer<OutputStream> {
 public:
  using Base = rapidjson::Writer<OutputStream>;

  explicit Writer(OutputStream& out) : Base(out) {}

  // The shortest text that reads back to the same double; null for NaN and the infinities,
  // which JSON has no text for.
  bool Double(double value) { return std::isfinite(value) ? Base::Double(value) : Base::Null(); }
};

}  // namespace util
}  // namespace ktfoundation
