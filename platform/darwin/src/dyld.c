#include <mach-o/dyld.h>

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int _NSGetExecutablePath(char* buf, uint32_t* bufsize) {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n < 0 || (size_t)n >= sizeof path) {
    // Darwin's call never fails for another reason; an empty path keeps callers defined.
    n = 0;
  }
  uint32_t needed = (uint32_t)n + 1;
  if (*bufsize < needed) {
    *bufsize = needed;
    return -1;
  }
  memcpy(buf, path, (size_t)n);
  buf[n] = '\0';
  return 0;
}
