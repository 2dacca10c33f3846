#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

static const char TempPrefix[] = ".quarvex-";
static const size_t TempSuffixLength = 6;  // what mkstemp puts for XXXXXX
static const int StaleSeconds = 60;

bool WriteTempBeside(const std::string& finalPath, const char* kind, const void* data, size_t size,
                     unsigned int mode, bool durable, std::string& tempPath) {
  std::string pattern = FolderOf(finalPath) + "/" + TempPrefix + kind + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());  // O_CREAT | O_EXCL: a new file of ours, never a link
  if (fd < 0) return false;
  tempPath = name.data();
  bool ok = fchmod(fd, static_cast<mode_t>(mode) & ~CurrentUmask()) == 0;
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (ok && done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (durable) ok = ok && fsync(fd) == 0;
  int error = errno;
  ok = (close(fd) == 0) && ok;
  if (!ok) {
    unlink(tempPath.c_str());
    errno = error;  // the reason, for the caller's message
  }
  return ok;
}

// Whether name is ".quarvex-" + kind + "-" + six characters, or with kind
// empty the bare ".quarvex-" + six characters.
static bool TempOfKind(const char* name, const std::string& kind) {
  std::string prefix = std::string(TempPrefix) + (kind.empty() ? "" : kind + "-");
  return strncmp(name, prefix.c_str(), prefix.size()) == 0 && strlen(name) == prefix.size() + TempSuffixLength;
}

void RemoveStaleTemps(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    bool state = TempOfKind(name, "state");
    if (!state && !TempOfKind(name, "shot") && !TempOfKind(name, "")) continue;
    struct stat st;
    if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    if (state || now - st.st_mtime >= StaleSeconds) unlinkat(dirfd(dir), name, 0);
  }
  closedir(dir);
}
