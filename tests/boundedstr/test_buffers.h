#ifndef TESTS_BOUNDEDSTR_TEST_BUFFERS_H
#define TESTS_BOUNDEDSTR_TEST_BUFFERS_H

#include <cstddef>
#include <string>
#include <vector>

namespace boundedstr_test {

// A destination of exactly n bytes on the heap (so that the address sanitizer sees any write past
// it), every byte '#', so that what a routine leaves untouched shows in its image.
inline std::vector<char> Poisoned(size_t n) { return std::vector<char>(n, '#'); }

inline std::vector<char> Holding(const std::string& bytes) {
  return std::vector<char>(bytes.begin(), bytes.end());
}

// Every byte of the buffer, NULs included.
inline std::string Image(const std::vector<char>& buffer) {
  return std::string(buffer.begin(), buffer.end());
}

}  // namespace boundedstr_test

#endif
