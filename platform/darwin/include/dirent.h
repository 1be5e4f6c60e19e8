// Darwin's readdir_r over the system's <dirent.h>.
#pragma once

#include_next <dirent.h>

#ifdef __cplusplus
extern "C" {
#endif

// readdir_r's contract: the next entry copied into *entry and *result = entry, or *result = NULL
// at the end; answers 0 or the error number, errno unchanged. glibc deprecates its own
// readdir_r; readdir is safe here, as each stream has its own buffer.
int tav_readdir_r(DIR* dir, struct dirent* entry, struct dirent** result);

#ifdef __cplusplus
}
#endif

#define readdir_r tav_readdir_r
