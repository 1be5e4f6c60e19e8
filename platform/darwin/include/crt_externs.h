// Darwin's accessors for the process's environment and arguments.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

char*** _NSGetEnviron(void);
int* _NSGetArgc(void);
char*** _NSGetArgv(void);

#ifdef __cplusplus
}
#endif
