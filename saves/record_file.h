// "state.dat": five bytes, the display flags then HighRound, least significant
// byte first. Read once at start-up, saved once at shut-down. A record that
// is there but cannot be read is never replaced, and a record never goes
// down because another copy of the game quit later.
#pragma once
#include <string>

struct flock;

struct SavedState {
  bool FullScreen;
  bool HighResolution;
  int HighRound;
};

enum StateFileStatus {
  StateFileRead = 0,       // a regular file, read (whatever its length)
  StateFileMissing = 1,    // nothing there: the defaults
  StateFileUnreadable = 2  // something there that could not be read (rights, a FIFO, a folder...)
};

// Fills state from the file; flags false and HighRound untouched where the
// file is missing, unreadable or short, exactly as the reading rules say.
// Only regular files are read, so a FIFO or a device never blocks.
StateFileStatus ReadStateFile(const char* path, SavedState& state, std::string* why = nullptr);

// Parses bytes already in memory with the same rules (the file reader's core).
void ParseStateBytes(const unsigned char* data, int size, SavedState& state);

constexpr int StateFileBytes = 5;

// Writes the five bytes through a new private file moved over the old one,
// so a failed or interrupted write never loses the stored record. When path
// is a link, its target is replaced and the link kept. A file larger than a
// record is somebody else's (a link can lead anywhere): it is never replaced.
// False when nothing was saved.
bool WriteStateFile(const char* path, const SavedState& state, std::string* why = nullptr);

// The lock two copies saving at once take turns on: ".quarvex-state.lock" in
// the folder of path itself, whatever path links to.
std::string RecordLockPath(const char* path);

// The save at shut-down. Takes the record's lock (RecordLockPath),
// waiting at most StateLockWaitMs for another copy's save, reads what is on
// disk now, keeps the higher HighRound (written back into state) and writes;
// just before the new file is moved into place the record on disk is read
// once more, so that even without the lock a lower record never replaces a
// higher one. Saves nothing, and says why, when what is there cannot be read.
// On success why, when given, may hold a note (saved without the lock).
bool SaveStateFile(const char* path, SavedState& state, std::string* why = nullptr);

constexpr int StateLockWaitMs = 2000;

// The same while the game plays, which must never stand still: when another
// copy holds the lock (or no lock can be had), nothing is saved now and busy
// says so; the caller tries again later, and shut-down's save waits. On
// success why, when given, may hold a note (saved without any lock).
bool SaveStateFileNow(const char* path, SavedState& state, std::string* why, bool& busy);

