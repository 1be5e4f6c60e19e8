/*
 * Tells readdir's two NULL answers, end of stream and failure, apart by clearing errno first, then
 * puts the caller's errno back.
 */
#include <dirent.h>

#include <errno.h>
#include <stddef.h>
#include <string.h>

int tav_readdir_r(DIR* dir, struct dirent* entry, struct dirent** result) {
  const int saved = errno;
  errno = 0;
  struct dirent* next = readdir(dir);
  const int error = errno;
  errno = saved;
  if (next == NULL) {
    *result = NULL;
    return error;
  }
  memcpy(entry, next, offsetof(struct dirent, d_name) + strlen(next->d_name) + 1);
  *result = entry;
  return 0;
}
