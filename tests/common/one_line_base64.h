// Base64 in one line, as the host puts it into an event's "data" field: the encoder breaks its
// output into lines, the host sends it without them.
#pragma once

#include <algorithm>
#include <string>

#include "common/src/utils/encoding_util.h"

namespace tav::testing {

inline std::string OneLineBase64(const std::string& text) {
  std::string encoded = qorl::tavhtmlengine::util::encoding::EncodeBase64(text);
  encoded.erase(std::remove(encoded.begin(), encoded.end(), '\n'), encoded.end());
  return encoded;
}

}  // namespace tav::testing
