/*
 * Writes temporary files beside their final path and clears away those left by copies that died.
 * WriteTempBeside runs the steps in order: OpenTempBeside creates the file, WriteAll fills it, and
 * CloseTemp flushes, closes and, on failure, removes it. Moving the finished file into place is
 * left to the caller. RemoveStaleTemps finds leftovers by name alone through OurTemp, so the
 * naming in OpenTempBeside and the parsing there must change together.
 */
#include "platform/file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FileBehind(const char* path, std::string* why) {
  struct stat st;
  // lstat looks at the link itself. A path that does not exist yet comes back unchanged, so a
  // first save can create it.
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* target = realpath(path, nullptr);
  if (!target) {
    if (why) *why = std::string(path) + " is a link to nothing";
    return "";
  }
  std::string resolved = target;
  free(target);
  return resolved;
}

static const char TempPrefix[] = ".quarvex-";
static const size_t TempSuffixLength = 6;
static const int StaleSeconds = 60;
static const char SuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Six letters that differ from call to call and from process to process;
// O_EXCL, not these, is what makes the name ours.
FileWriteState FileWrites;

static std::string Suffix(unsigned int attempt) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long n = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u ^
                         (static_cast<unsigned long long>(++FileWrites.SuffixCalls) << 20) ^ (attempt * 40503u) ^
                         static_cast<unsigned long long>(getpid()) << 32;
  std::string suffix;
  // Takes n apart as a number in base 62, lowest digit first; sizeof counts the closing null,
  // hence the - 1.
  for (size_t i = 0; i < TempSuffixLength; i++) {
    suffix += SuffixLetters[n % (sizeof SuffixLetters - 1)];
    n /= sizeof SuffixLetters - 1;
  }
  return suffix;
}

int OpenTempBeside(const std::string& finalPath, const char* kind, unsigned int mode, std::string& tempPath) {
  const std::string stem =
      FolderOf(finalPath) + "/" + TempPrefix + kind + "-" + std::to_string(static_cast<long>(getpid())) + "-";
  int fd = -1;
  // Only a name already taken is worth another try. After 100 of those fd is still -1 and errno
  // still EEXIST.
  for (unsigned int attempt = 0; fd < 0 && attempt < 100; attempt++) {
    tempPath = stem + Suffix(attempt);
    // A new file of ours, never a link; the kernel takes the umask off mode.
    fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0 && errno != EEXIST) return -1;
  }
  return fd;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool CloseTemp(int fd, bool ok, bool durable, const std::string& tempPath) {
  if (ok && durable) ok = fsync(fd) == 0;
  // Kept now because close and unlink may overwrite errno. If the write or flush failed, that
  // first reason wins over a later one from close.
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(tempPath.c_str());
    errno = error;  // the reason, for the caller's message
  }
  return ok;
}

bool WriteTempBeside(const std::string& finalPath, const char* kind, const void* data, size_t size,
                     unsigned int mode, bool durable, std::string& tempPath) {
  const int fd = OpenTempBeside(finalPath, kind, mode, tempPath);
  if (fd < 0) return false;
  return CloseTemp(fd, WriteAll(fd, data, size), durable, tempPath);
}

// What follows ".quarvex-" in one of our names: a kind, "-", then either
// "<pid>-" and six letters or (earlier versions) six letters alone; or,
// earliest, six letters with no kind. Sets pid to the writer's, or 0 when
// the name carries none.
static bool OurTemp(const char* name, long& pid) {
  pid = 0;
  if (strncmp(name, TempPrefix, sizeof TempPrefix - 1) != 0) return false;
  const char* rest = name + sizeof TempPrefix - 1;
  if (strlen(rest) == TempSuffixLength && !strchr(rest, '-')) return true;  // the bare form
  const char* dash = strchr(rest, '-');
  if (!dash || dash == rest) return false;
  // A kind given to OpenTempBeside must be made of a to z alone, or its leftovers are never
  // recognised here.
  for (const char* k = rest; k < dash; k++)
    if (*k < 'a' || *k > 'z') return false;
  const char* tail = dash + 1;
  if (strlen(tail) == TempSuffixLength && !strchr(tail, '-')) return true;
  char* end = nullptr;
  // For ".quarvex-save-4120-aB3xYz" the tail is "4120-aB3xYz": strtol stops at the dash with 4120,
  // and six characters must follow it.
  long written = strtol(tail, &end, 10);
  if (end == tail || *end != '-' || written <= 0 || strlen(end + 1) != TempSuffixLength) return false;
  pid = written;
  return true;
}

void RemoveStaleTemps(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    long pid = 0;
    if (!OurTemp(name, pid)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it gone,
    // since EPERM means it runs under another user. A name with pid 0 is left to the age test.
    bool writerGone = pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (writerGone || now - st.st_mtime >= StaleSeconds) unlinkat(dirfd(dir), name, 0);
  }
  closedir(dir);
}
