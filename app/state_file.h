// "state.dat": five bytes, the display flags then HighRound, least significant
// byte first. Read once at start-up, saved once at shut-down. A record that
// is there but cannot be read is never replaced, and a record never goes
// down because another copy of the game quit later.
#pragma once
#include <string>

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

// Writes the five bytes through a new private file moved over the old one,
// so a failed or interrupted write never loses the stored record. When path
// is a link, its target is replaced and the link kept. False when nothing
// was saved.
bool WriteStateFile(const char* path, const SavedState& state, std::string* why = nullptr);

// The save at shut-down: with the folder locked against another copy's save,
// reads what is on disk now, keeps the higher HighRound (written back into
// state) and writes. Saves nothing, and says why, when what is there cannot be
// read.
bool SaveStateFile(const char* path, SavedState& state, std::string* why = nullptr);
