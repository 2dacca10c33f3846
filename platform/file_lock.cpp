/*
 * Opens or creates the lock file, checks that it is a regular one, then asks tryLock for a write
 * lock every 10 ms until it succeeds or the deadline passes. The returned descriptor carries the
 * lock, so the caller keeps it open throughout the save. A failure leaves the reason in note and
 * no descriptor open.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

static long long MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int LockFileWithin(const std::string& lockPath, int waitMs, int (*tryLock)(int fd, struct flock* lock),
                   std::string& note) {
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    note = "cannot open " + lockPath + " (" + strerror(errno) + ")";
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    note = lockPath + " is not a regular file";
    return -1;
  }
  // l_start and l_len stay zero, which locks the whole file however long it grows.
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  long long deadline = MonotonicMs() + waitMs;
  for (;;) {
    // Tried before the clock is read, so a waitMs of 0 still gets one attempt.
    if (tryLock(fd, &lock) == 0) return fd;
    int error = errno;
    if (error == EINTR) continue;
    if ((error == EACCES || error == EAGAIN) && MonotonicMs() < deadline) {
      usleep(10000);  // another copy is saving: a save takes milliseconds
      continue;
    }
    close(fd);
    note = (error == EACCES || error == EAGAIN)
               ? LockHeldByAnother + lockPath + " for longer than " + std::to_string(waitMs / 1000) + " s"
               : "cannot lock " + lockPath + " (" + strerror(error) + ")";
    return -1;
  }
}

