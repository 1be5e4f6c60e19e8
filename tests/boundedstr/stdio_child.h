#ifndef TESTS_BOUNDEDSTR_STDIO_CHILD_H
#define TESTS_BOUNDEDSTR_STDIO_CHILD_H

#include <functional>
#include <string>

namespace boundedstr_test {

struct ChildRun {
  bool exitedCleanly = false;
  std::string printed;  // what the child wrote to its standard output
  std::string report;   // what body answered
};

// Runs body in a forked child whose standard input reads `input` and whose standard output goes
// to a fresh file (so its orientation, byte or wide, is not yet fixed), leaving the test
// process's own streams alone.
ChildRun RunWithStdio(const std::string& input, const std::function<std::string()>& body);

}  // namespace boundedstr_test

#endif
