/*
 * Computes each known value into a local and hands it to one helper that copies it out. The checks
 * run in order, null name, unknown name, attempted write, so writing to an unknown name gives
 * ENOENT, not EPERM.
 */
#include <sys/sysctl.h>

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

// Copies a value of `size` bytes out under Darwin's rules.
static int answer(const void* value, size_t size, void* oldp, size_t* oldlenp) {
  if (oldlenp == NULL) {
    errno = EINVAL;
    return -1;
  }
  if (oldp != NULL) {
    // A refused copy leaves *oldlenp as it was.
    if (*oldlenp < size) {
      errno = ENOMEM;
      return -1;
    }
    memcpy(oldp, value, size);
  }
  *oldlenp = size;
  return 0;
}

int sysctlbyname(const char* name, void* oldp, size_t* oldlenp, void* newp, size_t newlen) {
  (void)newlen;
  if (name == NULL) {
    errno = EINVAL;
    return -1;
  }
  int known = strcmp(name, "hw.ncpu") == 0 || strcmp(name, "hw.pagesize") == 0 ||
              strcmp(name, "hw.memsize") == 0 || strcmp(name, "kern.hostname") == 0;
  if (!known) {
    errno = ENOENT;
    return -1;
  }
  if (newp != NULL) {
    errno = EPERM;
    return -1;
  }
  if (strcmp(name, "hw.ncpu") == 0) {
    int value = (int)sysconf(_SC_NPROCESSORS_CONF);
    return answer(&value, sizeof value, oldp, oldlenp);
  }
  if (strcmp(name, "hw.pagesize") == 0) {
    int value = (int)sysconf(_SC_PAGESIZE);
    return answer(&value, sizeof value, oldp, oldlenp);
  }
  if (strcmp(name, "hw.memsize") == 0) {
    // Both factors are widened first, so the product is taken in 64 bits.
    uint64_t value = (uint64_t)sysconf(_SC_PHYS_PAGES) * (uint64_t)sysconf(_SC_PAGESIZE);
    return answer(&value, sizeof value, oldp, oldlenp);
  }
  char host[HOST_NAME_MAX + 1];
  if (gethostname(host, sizeof host) != 0) return -1;
  host[HOST_NAME_MAX] = '\0';
  // The size counts the NUL: host "abc" gives 4.
  return answer(host, strlen(host) + 1, oldp, oldlenp);
}
