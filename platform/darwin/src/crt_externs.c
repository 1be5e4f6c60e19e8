#include <crt_externs.h>

#include <unistd.h>

extern char** environ;

static int captured_argc;
static char** captured_argv;

// glibc hands every .init_array function the process's argc, argv and envp. Priority 101 runs
// this before every C++ static initialiser of the program, which may already ask for them.
__attribute__((constructor(101))) static void capture_arguments(int argc, char** argv,
                                                                char** envp) {
  (void)envp;
  captured_argc = argc;
  captured_argv = argv;
}

char*** _NSGetEnviron(void) { return &environ; }

int* _NSGetArgc(void) { return &captured_argc; }

char*** _NSGetArgv(void) { return &captured_argv; }
