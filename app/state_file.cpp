// The saved state. The reader takes whatever bytes are there and never reads
// past the fifth; the writer never truncates the old file before the new one
// is complete on disk.
#include "app/state_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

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

void ReadStateFile(const char* path, SavedState& state) {
  state.FullScreen = false;
  state.HighResolution = false;
  FILE* f = fopen(path, "rb");
  if (!f) return;
  unsigned char bytes[5];
  int size = 0;
  // fgetc on a directory or an unreadable file simply reports the end.
  while (size < 5) {
    int c = fgetc(f);
    if (c == EOF) break;
    bytes[size++] = static_cast<unsigned char>(c);
  }
  fclose(f);
  ParseStateBytes(bytes, size, state);
}

bool WriteStateFile(const char* path, const SavedState& state) {
  std::string temp = std::string(path) + ".tmp";
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return false;
  unsigned char bytes[5];
  bytes[0] = static_cast<unsigned char>((state.HighResolution ? 2 : 0) + (state.FullScreen ? 1 : 0));
  unsigned int value = static_cast<unsigned int>(state.HighRound);
  for (int i = 0; i < 4; i++) bytes[1 + i] = static_cast<unsigned char>(value >> (8 * i));
  bool ok = fwrite(bytes, 1, 5, f) == 5;
  ok = (fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;  // on disk before it replaces the old record
  ok = (fclose(f) == 0) && ok;
  if (ok) ok = rename(temp.c_str(), path) == 0;
  if (!ok) remove(temp.c_str());
  return ok;
}
