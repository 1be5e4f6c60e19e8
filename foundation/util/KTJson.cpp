#include "foundation/util/KTJson.h"

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/util/JSONParser.h"
#include "foundation/util/JSONWriter.h"

namespace ktfoundation {
namespace util {

IKTType* KTJson::Parse(data::IKTString* text) {
  if (text == nullptr) base::KTIllegalArgument::Throw("Empty JSON string");
  return JSONParser(text).Parse();
}

data::IKTString* KTJson::ToString(IKTType* root) { return JSONWriter().ToString(root); }

}  // namespace util
}  // namespace ktfoundation
