// Darwin's sysctlbyname for the few names the library reads; glibc has no sysctl interface.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Known names: "hw.ncpu" (int), "hw.pagesize" (int), "hw.memsize" (uint64_t) and
// "kern.hostname" (text with its NUL). Darwin's contract: with a null oldp, *oldlenp is set to the
// size of the value; otherwise the value is copied and *oldlenp set to its size, or the call
// fails with ENOMEM when *oldlenp is too small. Any other name fails with ENOENT; setting a value
// (newp not null) fails with EPERM. Answers 0, or -1 with errno set.
int sysctlbyname(const char* name, void* oldp, size_t* oldlenp, void* newp, size_t newlen);

#ifdef __cplusplus
}
#endif
