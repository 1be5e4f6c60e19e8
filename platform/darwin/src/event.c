/*
 * Fails both kernel queue calls at once with ENOSYS, reading no argument and touching no caller's
 * memory.
 */
#include <sys/event.h>

#include <errno.h>

int kqueue(void) {
  errno = ENOSYS;
  return -1;
}

int kevent(int kq, const struct kevent* changelist, int nchanges, struct kevent* eventlist,
           int nevents, const struct timespec* timeout) {
  (void)kq;
  (void)changelist;
  (void)nchanges;
  (void)eventlist;
  (void)nevents;
  (void)timeout;
  errno = ENOSYS;
  return -1;
}
