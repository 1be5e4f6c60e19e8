/*
 * Prints the reason on standard error, flushes it and aborts the process.
 */
#include "src/api/not_reached.h"

#include <cstdio>
#include <cstdlib>

namespace tav::cef {

void NotReached(const char* what) {
  std::fprintf(stderr, "CEF check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tav::cef
