#include "common/src/methods/GetCurrentApiVersion.h"

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "foundation/data/IKTMap.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/util/KTJson.h"

namespace qorl::tavhtmlengine {

using ktfoundation::data::IKTMap;
using ktfoundation::data::IKTNumber;
using ktfoundation::util::KTJson;

const std::string GetCurrentApiVersion::ID = "getCurrentApiVersion";

bool GetCurrentApiVersion::Execute() {
  ScopedAutoReleasePool pool;
  // The members come in the map's order, not in the order given here:
  // {"minor":0,"micro":0,"major":8}.
  const auto major = IKTNumber::CreateInt(8);
  const auto minor = IKTNumber::CreateInt(0);
  const auto micro = IKTNumber::CreateInt(0);
  IKTMap* version = IKTMap::MapWithArgs(KTSTR("major"), major.Get(), KTSTR("minor"), minor.Get(),
                                        KTSTR("micro"), micro.Get());
  ReturnString(KTJson::ToString(version)->UTF8String());
  return true;
}

}  // namespace qorl::tavhtmlengine
