// JSON text to foundation values and back.
#pragma once

#include "foundation/base/IKTType.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace util {

class KTJson {
 public:
  // The value of the JSON text: objects become mutable maps (in the map's own key order, a
  // repeated name keeping its first value), arrays mutable lists, numbers Int, Uint or Double
  // by their kind. Autoreleased; booleans, null and cached numbers are the immortal objects.
  // KTIllegalArgument "Empty JSON string" for null, "Bad JSON data" for anything but exactly one
  // JSON value (arrays and objects nested deeper than JSONParser::kMaxDepth included).
  static IKTType* Parse(data::IKTString* text);
  // The compact JSON text of a list or map, autoreleased. A string whose text is a JSON value
  // other than a number is written as that value. KTIllegalArgument "Bad type (must be IKTList
  // or IKTMap): %&" for another root, "Bad JSON map key type: %&" for a key that is not a
  // string, "Bad JSON object Type: %&" for a value of another kind.
  static data::IKTString* ToString(IKTType* root);
};

}  // namespace util
}  // namespace ktfoundation
