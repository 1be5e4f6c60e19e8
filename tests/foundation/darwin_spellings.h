// Darwin's spellings of calls that glibc names otherwise, for the build of the system calls
// without this system's own forms: where Darwin has a call of its own, that build takes Darwin's
// branch, with glibc's call of the same meaning underneath.
#pragma once

#include <stdio_ext.h>
#include <sys/stat.h>

// Darwin's fpurge drops what a stream holds and answers 0.
#define KT_HAVE_FPURGE 1
#define fpurge(stream) (__fpurge(stream), 0)
// Darwin names the nanosecond modification time st_mtimespec.
#define KT_HAVE_ST_MTIMESPEC 1
#define st_mtimespec st_mtim
