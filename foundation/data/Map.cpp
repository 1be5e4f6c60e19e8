#include "foundation/data/Map.h"

namespace ktfoundation {
namespace data {

IKTMap* Map::DoCopy() {
  Retain();
  return this;
}

}  // namespace data
}  // namespace ktfoundation
