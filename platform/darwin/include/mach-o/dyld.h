// Darwin's executable-path query.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Copies the path of the running executable into buf. Answers 0 on success; -1 when bufsize
// is too small, in which case *bufsize is set to the size needed (including the NUL).
int _NSGetExecutablePath(char* buf, uint32_t* bufsize);

#ifdef __cplusplus
}
#endif
