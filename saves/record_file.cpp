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

#include "platform/file_read.h"
#include "saves/kept_file.h"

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

// A record is five bytes: a longer file (a link can lead anywhere) is not
// the game's. A player may keep the record elsewhere through a link, and a
// crash must not lose it.
const KeptFileKind RecordFileKind = {"state", ".quarvex-state.lock", StateLockWaitMs, StateFileBytes, true, false,
                                     0666, true};

bool WriteStateFile(const char* path, const SavedState& state, std::string* why) {
  unsigned char bytes[StateFileBytes];
  RecordBytes(state, bytes);
  return ReplaceKeptFile(path, RecordFileKind, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes), why);
}

std::string RecordLockPath(const char* path) { return KeptLockPath(path, RecordFileKind); }

// The higher record counts, whichever copy reached it: a record never goes
// down because another copy quit later.
static KeptMerge HigherRecord(SavedState& state) {
  return [&state](KeptDisk disk, const std::vector<unsigned char>& onDisk, std::string& out, std::string*) {
    if (disk == KeptNotOurs) return MergeRefused;  // never replace what could not be read
    if (disk == KeptRead) {
      SavedState there = {false, false, INT_MIN};
      ParseStateBytes(onDisk.data(), static_cast<int>(onDisk.size()), there);
      if (there.HighRound > state.HighRound) state.HighRound = there.HighRound;
    }
    unsigned char bytes[StateFileBytes];
    RecordBytes(state, bytes);
    out.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return MergeWrite;
  };
}

bool SaveStateFile(const char* path, SavedState& state, std::string* why) {
  std::string note;
  const bool saved = SaveKeptFile(path, RecordFileKind, HigherRecord(state), why, &note);
  if (saved && why) *why = note;
  return saved;
}

bool SaveStateFileNow(const char* path, SavedState& state, std::string* why, bool& busy) {
  std::string note;
  const bool saved = SaveKeptFileNow(path, RecordFileKind, HigherRecord(state), why, busy, &note);
  if (saved && why) *why = note;
  return saved;
}
