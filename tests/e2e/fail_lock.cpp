// Preloaded into the game by the robustness cases: every record lock fails
// with ENOLCK, as fcntl and flock locks can on a network file system.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool IsLock(int cmd) { return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW; }

int Forward(const char* name, int fd, int cmd, void* arg) {
  using Fcntl = int (*)(int, int, ...);
  static Fcntl real = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, name));
  return real(fd, cmd, arg);
}

}  // namespace

extern "C" {

int fcntl(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = va_arg(args, void*);
  va_end(args);
  if (IsLock(cmd)) {
    errno = ENOLCK;
    return -1;
  }
  return Forward("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
  va_list args;
  va_start(args, cmd);
  void* arg = va_arg(args, void*);
  va_end(args);
  if (IsLock(cmd)) {
    errno = ENOLCK;
    return -1;
  }
  return Forward("fcntl64", fd, cmd, arg);
}

int flock(int, int) {
  errno = ENOLCK;
  return -1;
}

}
