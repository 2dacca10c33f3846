// Preloaded into the game by the robustness cases: every record lock fails
// with ENOLCK, as fcntl and flock locks can on a network file system.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool IsLock(int cmd) { return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW; }

// A lock fails; anything else goes to the C library's own function.
int FcntlOrFail(const char* name, int fd, int cmd, void* arg) {
  if (IsLock(cmd)) {
    errno = ENOLCK;
    return -1;
  }
  using Fcntl = int (*)(int, int, ...);
  Fcntl real = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, name));
  return real(fd, cmd, arg);
}

void* Argument(va_list args) { return va_arg(args, void*); }

}  // namespace

extern "C" {

int fcntl(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = Argument(args);
  va_end(args);
  return FcntlOrFail("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = Argument(args);
  va_end(args);
  return FcntlOrFail("fcntl64", fd, cmd, arg);
}

int flock(int, int) {
  errno = ENOLCK;
  return -1;
}

}
