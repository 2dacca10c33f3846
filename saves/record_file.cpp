// The saved state. The reader takes whatever bytes a regular file holds and
// never reads past the fifth; the writer never truncates the old file before
// the new one is complete on disk.
#include "saves/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_read.h"
#include "platform/file_write.h"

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

StateFileStatus ReadStateFile(const char* path, SavedState& state, std::string* why) {
  state.FullScreen = false;
  state.HighResolution = false;
  std::vector<unsigned char> bytes;
  ReadFileStatus status = ReadRegularFileOrSay(path, StateFileBytes, true, bytes, why);
  if (status == FileMissing) return StateFileMissing;
  if (status != FileRead) return StateFileUnreadable;
  ParseStateBytes(bytes.data(), static_cast<int>(bytes.size()), state);
  return StateFileRead;
}

static void RecordBytes(const SavedState& state, unsigned char bytes[StateFileBytes]) {
  bytes[0] = static_cast<unsigned char>((state.HighResolution ? 2 : 0) + (state.FullScreen ? 1 : 0));
  unsigned int value = static_cast<unsigned int>(state.HighRound);
  for (int i = 0; i < 4; i++) bytes[1 + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Writes state over file (already resolved from any link). With keepHigher,
// the record on disk is read again just before the move, and a higher one
// found there is kept (and written back into state).
static bool PutRecord(const std::string& file, SavedState& state, bool keepHigher, std::string* why) {
  struct stat st;
  bool exists = stat(file.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode) && st.st_size > StateFileBytes) {
    Say(why, file + " is " + std::to_string(static_cast<long long>(st.st_size)) +
                 " bytes, more than a record holds: it is not ours, so it is left as it is");
    return false;
  }
  unsigned int mode = exists ? (st.st_mode & 07777) : 0666;
  for (int attempt = 0;; attempt++) {
    unsigned char bytes[StateFileBytes];
    RecordBytes(state, bytes);
    std::string temp;
    if (!WriteTempBeside(file, "state", bytes, sizeof bytes, mode, true, temp)) {
      Say(why, "cannot write in the folder of " + file + ": " + strerror(errno));
      return false;
    }
    const bool checking = keepHigher && attempt < 5;
    if (checking && Record.BeforeMove) Record.BeforeMove();
    SavedState onDisk = {false, false, INT_MIN};
    if (checking && ReadStateFile(file.c_str(), onDisk) == StateFileRead && onDisk.HighRound > state.HighRound) {
      state.HighRound = onDisk.HighRound;  // another copy saved meanwhile: write again
      unlink(temp.c_str());
      continue;
    }
    if (rename(temp.c_str(), file.c_str()) != 0) {
      Say(why, "cannot replace " + file + ": " + strerror(errno));
      unlink(temp.c_str());
      return false;
    }
    // A copy that read the record just before we moved ours in may have
    // moved its lower one in just after: look once more, and mend it.
    if (checking && ReadStateFile(file.c_str(), onDisk) == StateFileRead && onDisk.HighRound < state.HighRound)
      continue;
    return true;
  }
}

// True when file holds exactly the five bytes state would be written as: a
// save then has nothing to do, and a copy that changed nothing never races
// another copy's new record onto the disk.
static bool AlreadyOnDisk(const std::string& file, const SavedState& state) {
  unsigned char bytes[StateFileBytes];
  RecordBytes(state, bytes);
  std::vector<unsigned char> onDisk;
  if (ReadRegularFileOrSay(file.c_str(), StateFileBytes + 1, true, onDisk, nullptr) != FileRead) return false;
  return onDisk.size() == StateFileBytes && memcmp(onDisk.data(), bytes, StateFileBytes) == 0;
}

bool WriteStateFile(const char* path, const SavedState& state, std::string* why) {
  std::string file = FileBehind(path, why);
  if (file.empty()) return false;
  SavedState copy = state;
  return PutRecord(file, copy, false, why);
}

std::string RecordLockPath(const char* path) { return FolderOf(path) + "/.quarvex-state.lock"; }

static int FcntlSetLock(int fd, struct flock* lock) { return fcntl(fd, F_SETLK, lock); }
const RecordCalls SystemRecordCalls = {FcntlSetLock, nullptr};
RecordCalls Record = SystemRecordCalls;

// The lock file in the game's own folder, beside the record's name (never
// beside a link's target, which may be anybody's folder).
static int LockRecord(const char* path, std::string& note) {
  return LockFileWithin(RecordLockPath(path), StateLockWaitMs, Record.Lock, note);
}

bool SaveStateFile(const char* path, SavedState& state, std::string* why) {
  std::string file = FileBehind(path, why);
  if (file.empty()) return false;
  // Two copies quitting at once take turns: each reads, merges and writes
  // while holding the lock.
  std::string note;
  int lock = LockRecord(path, note);
  RemoveStaleTemps(FolderOf(path));
  SavedState onDisk = {false, false, INT_MIN};
  bool saved = false;
  switch (ReadStateFile(file.c_str(), onDisk, why)) {
    case StateFileUnreadable:
      break;  // never replace what we could not read
    case StateFileRead:
      if (onDisk.HighRound > state.HighRound) state.HighRound = onDisk.HighRound;
      saved = AlreadyOnDisk(file, state) || PutRecord(file, state, true, why);
      break;
    case StateFileMissing:
      saved = PutRecord(file, state, true, why);
      break;
  }
  if (lock >= 0) close(lock);  // and with it the lock
  if (!note.empty() && why) *why = saved ? note + ", so it was saved (or found up to date) without the lock" : *why + " (" + note + ")";
  return saved;
}
