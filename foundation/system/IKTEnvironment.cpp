#include "foundation/system/IKTEnvironment.h"

#include "foundation/base/KTStaticInstance.h"
#include "foundation/system/OSXEnv.h"

namespace ktfoundation {
namespace system {

// Immortal and never destroyed: detached threads may still ask for it while the process exits.
IKTEnvironment* IKTEnvironment::Instance() { return base::KTStaticInstance<OSXEnv>(); }

}  // namespace system
}  // namespace ktfoundation
