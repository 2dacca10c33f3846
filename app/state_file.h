// "state.dat": five bytes, the display flags then HighRound, least significant
// byte first. Read once at start-up, written once at shut-down.
#pragma once

struct SavedState {
  bool FullScreen;
  bool HighResolution;
  int HighRound;
};

// Fills state from the file; flags false and HighRound untouched where the
// file is missing or short, exactly as the reading rules say.
void ReadStateFile(const char* path, SavedState& state);

// Parses bytes already in memory with the same rules (the file reader's core).
void ParseStateBytes(const unsigned char* data, int size, SavedState& state);

// Writes through a temporary file renamed over the old one, so a failed or
// interrupted write never loses the stored record. Returns false when nothing
// was saved (never reported to the player).
bool WriteStateFile(const char* path, const SavedState& state);
