// Running code over a function's variadic arguments.
#pragma once

#include <cstdarg>

// In a variadic function whose last named parameter is `last`: runs `statement` with `arguments`
// started over the variadic arguments, and ends them on every way out.
#define KT_VA_CALL(last, arguments, statement) \
  do {                                         \
    va_list arguments;                         \
    va_start(arguments, last);                 \
    try {                                      \
      statement;                               \
    } catch (...) {                            \
      va_end(arguments);                       \
      throw;                                   \
    }                                          \
    va_end(arguments);                         \
  } while (0)
