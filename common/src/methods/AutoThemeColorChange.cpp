#include "common/src/methods/AutoThemeColorChange.h"

namespace qorl::tavhtmlengine {

const std::string AutoThemeColorChange::ID = "autoThemeColorChange";

bool AutoThemeColorChange::Execute() { return true; }

}  // namespace qorl::tavhtmlengine
