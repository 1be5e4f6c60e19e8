// Shared helpers of the list, map and JSON tests.
#pragma once

#include <string>

#include "foundation_test_support.h"

namespace ktfoundation {
namespace testing_support {

// The message of the Exception that the call raises, or "(nothing raised)".
template <typename Exception, typename Call>
std::string MessageOf(Call call) {
  try {
    call();
  } catch (const Exception& e) {
    return Text(e.What());
  }
  return "(nothing raised)";
}

}  // namespace testing_support
}  // namespace ktfoundation
