// A file's bytes as one string; empty when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tav::testing {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tav::testing
