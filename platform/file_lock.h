// A lock two copies of the game take turns on before they save: an fcntl
// write lock on a lock file of its own (made when missing, never through a
// link), which also works where flock does not (NFS). A save holds it for
// milliseconds, so a wait that runs out means something is wrong, and the
// caller may go on without it.
#pragma once
#include <string>

struct flock;

// The lock on the file at lockPath, tried with tryLock (fcntl(fd, F_SETLK,
// lock), or a test's stand-in) until waitMs have passed. The descriptor,
// which lets go when closed; -1 with the reason in note when it could not
// be had.
// How note begins when the lock was there but another copy held it all the
// wait: the one failure that waiting longer could mend.
constexpr const char* LockHeldByAnother = "another copy held ";
int LockFileWithin(const std::string& lockPath, int waitMs, int (*tryLock)(int fd, struct flock* lock),
                   std::string& note);
