// The saved state. The reader takes whatever bytes a regular file holds and
// never reads past the fifth; the writer never truncates the old file before
// the new one is complete on disk.
#include "app/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/file_write.h"

void ParseStateBytes(const unsigned char* data, int size, SavedState& state) {
  state.FullScreen = false;
  state.HighResolution = false;
  if (size >= 1 && (data[0] & 0xFC) == 0) {
    state.FullScreen = (data[0] & 1) != 0;
    state.HighResolution = (data[0] & 2) != 0;
  }
  // The record is read even when the flag byte was rejected.
  if (size >= 5) {
    unsigned int value = 0;
    for (int i = 0; i < 4; i++) value |= static_cast<unsigned int>(data[1 + i]) << (8 * i);
    state.HighRound = static_cast<int>(value);
  }
}

static void Say(std::string* why, const std::string& text) {
  if (why) *why = text;
}

StateFileStatus ReadStateFile(const char* path, SavedState& state, std::string* why) {
  state.FullScreen = false;
  state.HighResolution = false;
  // Without blocking, so that a FIFO cannot hang start-up while we look.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return StateFileMissing;
    Say(why, std::string(path) + " cannot be read: " + strerror(errno));
    return StateFileUnreadable;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    Say(why, std::string(path) + " is not a regular file");
    return StateFileUnreadable;
  }
  unsigned char bytes[5];
  int size = 0;
  while (size < 5) {
    ssize_t n = read(fd, bytes + size, static_cast<size_t>(5 - size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Say(why, std::string(path) + " cannot be read: " + strerror(errno));
      close(fd);
      return StateFileUnreadable;
    }
    if (n == 0) break;
    size += static_cast<int>(n);
  }
  close(fd);
  ParseStateBytes(bytes, size, state);
  return StateFileRead;
}

// The file that holds the record: path itself, or the target of the link
// that path is. Empty when path is a link to nothing.
static std::string RecordFile(const char* path, std::string* why) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* target = realpath(path, nullptr);
  if (!target) {
    Say(why, std::string(path) + " is a link to nothing");
    return "";
  }
  std::string resolved = target;
  free(target);
  return resolved;
}

bool WriteStateFile(const char* path, const SavedState& state, std::string* why) {
  std::string file = RecordFile(path, why);
  if (file.empty()) return false;
  unsigned char bytes[5];
  bytes[0] = static_cast<unsigned char>((state.HighResolution ? 2 : 0) + (state.FullScreen ? 1 : 0));
  unsigned int value = static_cast<unsigned int>(state.HighRound);
  for (int i = 0; i < 4; i++) bytes[1 + i] = static_cast<unsigned char>(value >> (8 * i));
  struct stat st;
  unsigned int mode = stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
  std::string temp;
  if (!WriteTempBeside(file, bytes, sizeof bytes, mode, temp)) {
    Say(why, "cannot write in the folder of " + file + ": " + strerror(errno));
    return false;
  }
  if (rename(temp.c_str(), file.c_str()) != 0) {
    Say(why, "cannot replace " + file + ": " + strerror(errno));
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool SaveStateFile(const char* path, SavedState& state, std::string* why) {
  std::string file = RecordFile(path, why);
  if (file.empty()) return false;
  // Two copies quitting at once take turns: each reads, merges and writes
  // while holding the lock on the record's folder.
  int folder = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    while (flock(folder, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  SavedState onDisk = {false, false, INT_MIN};
  bool saved = false;
  switch (ReadStateFile(file.c_str(), onDisk, why)) {
    case StateFileUnreadable:
      break;  // never replace what we could not read
    case StateFileRead:
      if (onDisk.HighRound > state.HighRound) state.HighRound = onDisk.HighRound;
      saved = WriteStateFile(file.c_str(), state, why);
      break;
    case StateFileMissing:
      saved = WriteStateFile(file.c_str(), state, why);
      break;
  }
  if (folder >= 0) close(folder);  // and with it the lock
  return saved;
}
