// JSON text to foundation values, built straight from RapidJSON's reader.
#pragma once

#include <cstdint>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace util {

class JSONParser {
 public:
  // The deepest nesting of arrays and objects that is read; the written side bounds its
  // recursion by it too.
  static constexpr int32_t kMaxDepth = 512;

  // Holds the text, which Parse reads.
  explicit JSONParser(data::IKTString* text);

  // The value, autoreleased; KTIllegalArgument "Bad JSON data" when the text is not exactly one
  // JSON value.
  IKTType* Parse();

 private:
  base::KTRef<data::IKTString> text_;
};

}  // namespace util
}  // namespace ktfoundation
